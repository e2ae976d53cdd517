#pragma once

#include "review/bar/SampleSelector.h"

// The nine pen widths in points, each drawn as a line of the width in picture pixels it sets;
// the first is chosen.
class PenWidthSelector : public SampleSelector {
    Q_OBJECT
public:
    static constexpr int WidthCount = 9;

    explicit PenWidthSelector(QWidget* parent = nullptr);

    // The width in picture pixels of item i.
    static int pixels(int item);
    int penWidth() const { return pixels(currentIndex()); }

signals:
    void penWidthSelected(int pixels);
};
