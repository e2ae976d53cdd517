#include "player/PlayerGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Drawn in a unit square, scaled to the list's size.
QPainterPath triangle(qreal left, qreal right, bool pointsRight) {
    const qreal tipX = pointsRight ? right : left;
    const qreal baseX = pointsRight ? left : right;
    QPainterPath path;
    path.addPolygon(QPolygonF({QPointF(baseX, 0.24), QPointF(tipX, 0.5), QPointF(baseX, 0.76)}));
    path.closeSubpath();
    return path;
}

QPainterPath bar(qreal left, qreal right) {
    QPainterPath path;
    path.addRoundedRect(QRectF(left, 0.24, right - left, 0.52), 0.02, 0.02);
    return path;
}

QPainterPath shape(const QString& name) {
    if (name == "play")
        return triangle(0.3, 0.78, true);
    if (name == "stop") {
        QPainterPath path;
        path.addRoundedRect(QRectF(0.26, 0.26, 0.48, 0.48), 0.04, 0.04);
        return path;
    }
    if (name == "backforward")
        return triangle(0.14, 0.5, false) + triangle(0.5, 0.86, false);
    if (name == "fastforward")
        return triangle(0.14, 0.5, true) + triangle(0.5, 0.86, true);
    if (name == "previous")
        return bar(0.2, 0.3) + triangle(0.3, 0.8, false);
    if (name == "next")
        return triangle(0.2, 0.7, true) + bar(0.7, 0.8);
    return bar(0.27, 0.43) + bar(0.57, 0.73); // pause
}

QPixmap draw(const QString& name, int pixels) {
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels, pixels);
    painter.setPen(QPen(QColor(24, 30, 40), 1.0 / pixels));
    painter.setBrush(QColor(52, 64, 82));
    painter.drawPath(shape(name));
    return pixmap;
}

} // namespace

GlyphList::GlyphList(int pixels)
    : pixels_(pixels) {
    for (const QString& name : names())
        pixmaps_.push_back(draw(name, pixels));
}

const QStringList& GlyphList::names() {
    static const QStringList list{"play",     "stop", "backforward", "fastforward",
                                  "previous", "next", "pause"};
    return list;
}
