#include "timer/LedLabel.h"

#include <algorithm>

LedLabel::LedLabel(int minimumDigits, QWidget* parent)
    : QLCDNumber(minimumDigits, parent)
    , minimumDigits_(minimumDigits) {
    setSegmentStyle(QLCDNumber::Flat);
    showNumber(0);
}

void LedLabel::showNumber(int number) {
    text_ = QStringLiteral("%1").arg(number, minimumDigits_, 10, QLatin1Char('0'));
    setDigitCount(std::max<int>(minimumDigits_, static_cast<int>(text_.size())));
    display(text_);
}
