#include "app/WindowFit.h"

namespace WindowFit {

namespace {
// Integer proportions keep the quotient truncated, as the rest of the arithmetic does.
int scaled(int value, int numerator, int denominator) {
    return static_cast<int>(static_cast<qint64>(value) * numerator / denominator);
}
} // namespace

QRect fitted(QSize outerRoom, QSize view, const QRect& area) {
    const int w = outerRoom.width() + view.width();
    const int h = outerRoom.height() + view.height();
    QRect outer((area.width() - w) / 2, (area.height() - h) / 2, w, h);
    if (outer.top() < 0 && h > 0) {
        const int height = area.height() - 10;
        const int width = scaled(height, w, h);
        outer = QRect((area.width() - width) / 2, 1, width, height);
    }
    if (outer.width() > area.width() && w > 0) {
        const int width = area.width() - 10;
        const int height = scaled(width, h, w);
        outer = QRect((area.width() - width) / 2, (area.height() - height) / 2, width, height);
    }
    return outer.translated(area.topLeft());
}

} // namespace WindowFit
