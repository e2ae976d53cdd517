#pragma once

#include "review/bar/SampleSelector.h"

// The seven pen styles, each item drawn as a sample line beside its name; the first is chosen.
class PenStyleSelector : public SampleSelector {
    Q_OBJECT
public:
    explicit PenStyleSelector(QWidget* parent = nullptr);

signals:
    // The user chose style (0 to 6).
    void penStyleSelected(int style);
};
