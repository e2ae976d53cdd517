#pragma once

#include <QLCDNumber>
#include <QString>

// An LED-style counter that shows a number with leading zeros to at least a few digits
// ("007"), and more digits when the number needs them.
class LedLabel : public QLCDNumber {
    Q_OBJECT
public:
    explicit LedLabel(int minimumDigits, QWidget* parent = nullptr);

    void showNumber(int number);
    // What the display shows.
    QString text() const { return text_; }

private:
    int minimumDigits_;
    QString text_;
};
