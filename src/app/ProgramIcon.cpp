#include "app/ProgramIcon.h"

#include <QPainter>
#include <QRadialGradient>

QPixmap programIcon(int size) {
    QPixmap icon(size, size);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    QRadialGradient disc(13, 12, 18);
    disc.setColorAt(0, QColor(120, 190, 240));
    disc.setColorAt(1, QColor(20, 70, 140));
    p.setPen(QPen(QColor(12, 40, 90), 1));
    p.setBrush(disc);
    p.drawEllipse(QRectF(1, 1, 30, 30));

    p.setPen(QPen(QColor(30, 36, 48), 1));
    p.setBrush(QColor(236, 240, 246));
    p.drawRoundedRect(QRectF(9, 24, 15, 3), 1, 1); // base
    p.drawRect(QRectF(17, 12, 3, 12));             // arm
    p.drawRect(QRectF(10, 19, 11, 2));             // stage
    p.save();
    p.translate(13, 11);
    p.rotate(-25);
    p.drawRoundedRect(QRectF(-2.5, -8, 5, 14), 1, 1); // tube
    p.restore();
    return icon;
}
