#pragma once

#include <QComboBox>

// The nine pen widths in points, each drawn as a line of the width in picture pixels it sets;
// the first is chosen.
class PenWidthSelector : public QComboBox {
    Q_OBJECT
public:
    static constexpr int WidthCount = 9;

    explicit PenWidthSelector(QWidget* parent = nullptr);

    // The width in picture pixels of item i.
    static int pixels(int item);
    int penWidth() const { return pixels(currentIndex()); }

protected:
    // Closed, the selector shows the chosen sample alone; the list shows the names too.
    void paintEvent(QPaintEvent* event) override;

signals:
    void penWidthSelected(int pixels);
};
