#include "platform/capture/virtual/VirtualFramePainter.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstring>

QRgb VirtualFramePainter::patternPixel(int x, int y, quint64 n) {
    const int r = int((quint64(x) + n) & 0xff);
    const int g = int((quint64(y) + n) & 0xff);
    const int b = (16 * (x >> 8) + (y >> 8)) & 0xff;
    return qRgb(r, g, b);
}

void VirtualFramePainter::paintPattern(QImage& frame, quint64 n) {
    const int w = frame.width();
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        const QRgb gy = QRgb((quint64(y) + n) & 0xff) << 8;
        for (int x = 0; x < w; ++x) {
            const QRgb r = QRgb((quint64(x) + n) & 0xff) << 16;
            const QRgb b = QRgb((16 * (x >> 8) + (y >> 8)) & 0xff);
            line[x] = 0xff000000u | r | gy | b;
        }
    }
}

namespace {

// A small fixed generator so that every run shows the same specimen.
struct Lcg {
    quint32 state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }
};

constexpr int CellCount = 18;

} // namespace

void VirtualFramePainter::prepareBackground(QSize size) {
    background_ = QImage(size, QImage::Format_RGB32);
    const double w = size.width();
    const double h = size.height();
    QPainter p(&background_);
    p.setRenderHint(QPainter::Antialiasing);
    // The lit field of a bright-field microscope: warm centre, dim edge.
    QRadialGradient field(QPointF(w / 2, h / 2), std::hypot(w, h) / 2);
    field.setColorAt(0.0, QColor(250, 244, 232));
    field.setColorAt(0.7, QColor(222, 208, 190));
    field.setColorAt(1.0, QColor(120, 104, 92));
    p.fillRect(background_.rect(), field);
    // Fixed fibres of the mount.
    Lcg rng{12345};
    for (int i = 0; i < 40; ++i) {
        QPen pen(QColor(170, 140, 150, 60), std::max(1.0, w / 900.0));
        p.setPen(pen);
        const QPointF a(rng.next() * w, rng.next() * h);
        const QPointF b = a + QPointF((rng.next() - 0.5) * w / 3, (rng.next() - 0.5) * h / 3);
        p.drawLine(a, b);
    }
}

void VirtualFramePainter::paintSpecimen(QImage& frame, double seconds, int brightness) {
    if (background_.size() != frame.size())
        prepareBackground(frame.size());
    std::memcpy(frame.bits(), background_.constBits(), size_t(frame.sizeInBytes()));
    const double w = frame.width();
    const double h = frame.height();
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    Lcg rng{2024};
    for (int i = 0; i < CellCount; ++i) {
        const double cx = rng.next(), cy = rng.next();
        const double radius = (0.04 + 0.05 * rng.next()) * w;
        const double speed = 0.05 + 0.1 * rng.next();
        const double phase = rng.next() * 6.283;
        const double squash = 0.7 + 0.3 * rng.next();
        // Cells drift on slow closed paths and wrap around the field.
        const double x = std::fmod(cx * w + w * 0.08 * std::sin(speed * seconds + phase) +
                                       seconds * speed * w * 0.02,
                                   w + 2 * radius) -
                         radius;
        const double y = cy * h + h * 0.06 * std::cos(speed * 0.8 * seconds + phase);
        p.save();
        p.translate(x, y);
        p.rotate(phase * 57.3 + seconds * speed * 20);
        p.setPen(QPen(QColor(120, 60, 110, 170), std::max(1.0, radius / 12)));
        p.setBrush(QColor(205, 150, 190, 110));
        p.drawEllipse(QPointF(0, 0), radius, radius * squash);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 40, 120, 180));
        p.drawEllipse(QPointF(radius * 0.15, -radius * 0.1), radius * 0.32, radius * 0.28);
        p.restore();
    }
    if (brightness != 0) {
        const int alpha = std::min(255, std::abs(brightness) * 2);
        p.fillRect(frame.rect(),
                   brightness > 0 ? QColor(255, 255, 255, alpha) : QColor(0, 0, 0, alpha));
    }
}
