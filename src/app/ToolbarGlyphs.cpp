#include "app/ToolbarGlyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <functional>

namespace {

constexpr int DesignSize = 64; // drawn on a 64 x 64 grid, scaled to the size asked for
constexpr QColor DefaultInk(40, 48, 60);

QColor currentInk = DefaultInk;

// The fills under the ink: light under a dark ink, dark under a light one, so that whatever the
// ink draws inside a glyph (the clock's hands) shows as well as its outline.
struct Shades {
    QColor body;
    QColor face;
};

Shades shadesUnder(const QColor& ink) {
    if (ink.lightnessF() > 0.5)
        return {QColor(64, 70, 82), QColor(52, 58, 70)};
    return {QColor(196, 206, 220), QColor(236, 240, 246)};
}

using Drawing = std::function<void(QPainter&, const Shades&)>;

// Paints its glyph at whatever size a button asks for, in the ink current at that moment; a
// disabled button gets the style's greyed form of it.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(Drawing draw)
        : draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(size.width() / qreal(DesignSize), size.height() / qreal(DesignSize));
            p.setPen(QPen(currentInk, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            draw_(p, shadesUnder(currentInk));
        }
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new GlyphEngine(draw_); }

private:
    Drawing draw_;
};

QIcon glyph(Drawing draw) {
    return QIcon(new GlyphEngine(std::move(draw)));
}

void paintCamera(QPainter& p, const Shades& shades, const QColor& light, qreal lightRadius) {
    p.setBrush(shades.body);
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

namespace ToolbarGlyphs {

QColor ink() {
    return currentInk;
}

void setInk(const QColor& colour) {
    currentInk = colour.isValid() ? colour : DefaultInk;
}

QIcon photo() {
    return glyph([](QPainter& p, const Shades& shades) {
        p.setBrush(shades.body);
        p.drawRoundedRect(QRectF(6, 18, 52, 36), 6, 6);
        p.drawRect(QRectF(22, 10, 20, 8));
        p.setBrush(QColor(60, 120, 190));
        p.drawEllipse(QPointF(32, 36), 11, 11);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(28, 32), 3, 3);
    });
}

QIcon video() {
    return glyph([](QPainter& p, const Shades& s) { paintCamera(p, s, QColor(214, 40, 40), 5); });
}

QIcon videoRecording() {
    return glyph([](QPainter& p, const Shades& s) { paintCamera(p, s, QColor(255, 70, 50), 9); });
}

QIcon timer() {
    return glyph([](QPainter& p, const Shades& shades) {
        p.setBrush(shades.face);
        p.drawEllipse(QPointF(32, 35), 23, 23);
        p.drawLine(QPointF(26, 6), QPointF(38, 6));
        p.drawLine(QPointF(32, 6), QPointF(32, 12));
        p.drawLine(QPointF(32, 35), QPointF(32, 20));
        p.drawLine(QPointF(32, 35), QPointF(43, 41));
    });
}

QIcon fullscreen() {
    return glyph([](QPainter& p, const Shades&) {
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
