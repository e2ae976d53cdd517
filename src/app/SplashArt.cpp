#include "app/SplashArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A stylised microscope: base, arm, tube and objective, stage with a slide.
void paintMicroscope(QPainter& p) {
    const QColor body(232, 236, 242);
    const QColor shade(150, 162, 182);
    p.setPen(QPen(shade, 2));

    QLinearGradient metal(0, 0, 60, 0);
    metal.setColorAt(0, body);
    metal.setColorAt(1, shade);
    p.setBrush(metal);

    p.drawRoundedRect(QRectF(40, 250, 130, 22), 8, 8); // base
    QPainterPath arm;
    arm.moveTo(120, 252);
    arm.cubicTo(175, 215, 165, 120, 120, 88);
    arm.lineTo(104, 104);
    arm.cubicTo(138, 135, 140, 205, 96, 252);
    arm.closeSubpath();
    p.drawPath(arm);

    p.save();
    p.translate(86, 70);
    p.rotate(-28);
    p.drawRoundedRect(QRectF(-16, -52, 32, 120), 6, 6); // tube
    p.drawRoundedRect(QRectF(-11, -74, 22, 26), 4, 4);  // eyepiece
    p.drawRect(QRectF(-9, 68, 18, 26));                 // objective
    p.restore();

    p.drawRoundedRect(QRectF(54, 186, 96, 12), 3, 3); // stage
    p.setBrush(QColor(170, 220, 255, 200));
    p.drawRect(QRectF(70, 181, 64, 5)); // slide
}

} // namespace

QPixmap builtInSplashPicture() {
    QPixmap picture(400, 320);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(18, 42, 84));
    sky.setColorAt(1, QColor(6, 14, 32));
    p.fillRect(picture.rect(), sky);

    // A specimen seen through the eyepiece: a lit disc with a few cells.
    QRadialGradient light(290, 130, 96);
    light.setColorAt(0, QColor(210, 240, 255));
    light.setColorAt(0.8, QColor(90, 160, 210));
    light.setColorAt(1, QColor(30, 70, 120));
    p.setPen(QPen(QColor(200, 215, 235), 3));
    p.setBrush(light);
    p.drawEllipse(QPointF(290, 130), 92, 92);
    p.setPen(QPen(QColor(40, 110, 90, 200), 2));
    const QPointF cells[] = {{260, 105}, {315, 100}, {300, 160}, {250, 160}, {335, 140}};
    const qreal radii[] = {20, 15, 24, 12, 10};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(120, 200, 150, 110));
        p.drawEllipse(cells[i], radii[i], radii[i] * 0.8);
        p.setBrush(QColor(40, 100, 80, 180));
        p.drawEllipse(cells[i], radii[i] / 4, radii[i] / 4);
    }

    paintMicroscope(p);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(190, 236, 200, 46), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tavorin"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(QColor(170, 195, 230));
    p.drawText(QRectF(192, 280, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("USB digital microscope"));
    return picture;
}
