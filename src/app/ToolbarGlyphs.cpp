#include "app/ToolbarGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

constexpr int Size = 64; // drawn large, shown at the tool bar's icon size

QIcon paint(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 48, 60), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    return QIcon(pixmap);
}

} // namespace

namespace ToolbarGlyphs {

QIcon photo() {
    return paint([](QPainter& p) {
        p.setBrush(QColor(196, 206, 220));
        p.drawRoundedRect(QRectF(6, 18, 52, 36), 6, 6);
        p.drawRect(QRectF(22, 10, 20, 8));
        p.setBrush(QColor(60, 120, 190));
        p.drawEllipse(QPointF(32, 36), 11, 11);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(28, 32), 3, 3);
    });
}

namespace {

void paintCamera(QPainter& p, const QColor& light, qreal lightRadius) {
    p.setBrush(QColor(196, 206, 220));
    p.drawRoundedRect(QRectF(4, 18, 40, 30), 5, 5);
    QPainterPath lens;
    lens.moveTo(44, 28);
    lens.lineTo(60, 20);
    lens.lineTo(60, 46);
    lens.lineTo(44, 38);
    lens.closeSubpath();
    p.drawPath(lens);
    p.setBrush(light);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 30), lightRadius, lightRadius);
}

} // namespace

QIcon video() {
    return paint([](QPainter& p) { paintCamera(p, QColor(214, 40, 40), 5); });
}

QIcon videoRecording() {
    return paint([](QPainter& p) { paintCamera(p, QColor(255, 70, 50), 9); });
}

QIcon timer() {
    return paint([](QPainter& p) {
        p.setBrush(QColor(236, 240, 246));
        p.drawEllipse(QPointF(32, 35), 23, 23);
        p.drawLine(QPointF(26, 6), QPointF(38, 6));
        p.drawLine(QPointF(32, 6), QPointF(32, 12));
        p.drawLine(QPointF(32, 35), QPointF(32, 20));
        p.drawLine(QPointF(32, 35), QPointF(43, 41));
    });
}

QIcon fullscreen() {
    return paint([](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(14, 18, 36, 28));
        const QPointF corners[4][3] = {{{4, 16}, {4, 6}, {14, 6}},
                                       {{50, 6}, {60, 6}, {60, 16}},
                                       {{60, 48}, {60, 58}, {50, 58}},
                                       {{14, 58}, {4, 58}, {4, 48}}};
        for (const auto& c : corners)
            p.drawPolyline(c, 3);
    });
}

} // namespace ToolbarGlyphs
