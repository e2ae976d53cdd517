#include "app/AboutLayout.h"

AboutLayout AboutLayout::compute(QPoint labelPos, QSize labelSize, QSize buttonSize) {
    AboutLayout l;
    const int width = labelPos.x() + labelSize.width() + 8;
    l.button = QPoint((width - buttonSize.width()) / 2, labelPos.y() + labelSize.height() + 8);
    l.window = QSize(width, l.button.y() + buttonSize.height() + 50);
    return l;
}
