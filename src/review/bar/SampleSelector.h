#pragma once

#include <QComboBox>

// A drop-down list of drawn samples with their names; closed, it shows the chosen sample alone.
class SampleSelector : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};
