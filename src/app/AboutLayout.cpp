#include "app/AboutLayout.h"

#include <algorithm>

AboutLayout AboutLayout::compute(const Parts& p) {
    AboutLayout l;
    // A wider label keeps its text centred, so a long title widens the window through it.
    const int widthForTitle = p.titleWidth - p.labelPos.x() - 8;
    l.label = QSize(std::max(p.textSize.width() + p.shadow, widthForTitle),
                    std::max(p.textSize.height() + p.shadow, p.iconBottom - p.labelPos.y()));
    const int width = p.labelPos.x() + l.label.width() + 8;
    l.button = QPoint((width - p.buttonSize.width()) / 2, p.labelPos.y() + l.label.height() + 8);
    l.window = QSize(width, l.button.y() + p.buttonSize.height() + 50);
    l.client = l.window.shrunkBy(p.frame);
    return l;
}
