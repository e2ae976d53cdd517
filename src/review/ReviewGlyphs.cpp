/*
 * Builds icons from drawing code instead of image files. Each public function hands a drawing to
 * glyph, which returns a QIcon owning an engine that keeps it. When Qt wants the icon, the engine
 * centres a square in the space given, scales it to the grid, sets a starting pen and picks
 * colours for the mode, then runs the drawing. The drawings capture nothing and work in grid units
 * with y growing downwards, so pixel sizes stay the engine's concern; within a drawing order
 * matters, since later shapes cover earlier ones.
 */
#include "review/ReviewGlyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// The colours of one glyph: ink for lines, fill and accent inside.
struct Inks {
    QColor ink, fill, accent;
};

using Drawing = std::function<void(QPainter&, const Inks&)>;

// Paints the glyph fresh for every size asked, so no size is a scaled copy of another.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(Drawing drawing)
        : drawing_(std::move(drawing)) {}

    // The copy holds its own Drawing and belongs to the caller, as QIconEngine requires.
    QIconEngine* clone() const override { return new GlyphEngine(drawing_); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Only Disabled looks different: Active and Selected get the normal colours, and the
        // on/off state is ignored. The disabled colours are pure greys, which deletePhoto relies
        // on to recognise them.
        const bool off = mode == QIcon::Disabled;
        const Inks inks =
            off ? Inks{QColor(150, 150, 150), QColor(226, 226, 226), QColor(170, 170, 170)}
                : Inks{QColor(36, 44, 56), QColor(214, 222, 234), QColor(40, 110, 190)};
        // The largest square that fits, centred, so a glyph is never stretched: a 30 by 20
        // rectangle gives side 20, moved 5 to the right.
        const int side = std::min(rect.width(), rect.height());
        // The drawings change pen and brush freely and the transform is changed below, so the
        // caller's painter state is put back at the end.
        painter->save();
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / qreal(ReviewGlyphs::GridUnits),
                       side / qreal(ReviewGlyphs::GridUnits));
        painter->setRenderHint(QPainter::Antialiasing);
        // The width is in grid units and grows with the icon. The square cap adds half a unit at
        // each end, so a line from 2.5 to 17.5 covers 2 to 18.
        QPen pen(inks.ink, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter->setPen(pen);
        drawing_(*painter, inks);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // In device pixels: 16 by 16 at scale 1.5 gives 24 by 24. A new pixmap's pixels are
        // undefined, hence the transparent fill before painting.
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), pixmap.size()), mode, state);
        }
        // Set only after painting: with the ratio already set, the painter would work in logical
        // units, and a rectangle of pixmap.size() would run past the edges.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

private:
    Drawing drawing_;
};

QIcon glyph(Drawing drawing) {
    // QIcon takes ownership of the engine.
    return QIcon(new GlyphEngine(std::move(drawing)));
}

// Lines of width 1 lie on half units, so their edges fall on pixel edges.
void magnifier(QPainter& p, const Inks& k) {
    p.setBrush(k.fill);
    p.drawEllipse(QPointF(8.5, 8.5), 6, 6);
    // The handle's round cap reaches back to about 5.6 from the lens centre, so it overlaps the
    // ring at radius 6 and leaves no gap.
    QPen handle = p.pen();
    handle.setWidthF(3);
    handle.setCapStyle(Qt::RoundCap);
    p.setPen(handle);
    p.drawLine(QPointF(13.5, 13.5), QPointF(17.5, 17.5));
    QPen sign = p.pen();
    sign.setWidthF(2);
    sign.setCapStyle(Qt::FlatCap);
    sign.setColor(k.accent);
    // Left set on purpose for the caller: zoomIn and zoomOut draw their signs with this pen right
    // after the call.
    p.setPen(sign);
}

} // namespace

namespace ReviewGlyphs {

QIcon save() {
    return glyph([](QPainter& p, const Inks& k) {
        QPainterPath body;
        body.moveTo(2.5, 2.5);
        body.lineTo(15.5, 2.5);
        body.lineTo(17.5, 4.5);
        body.lineTo(17.5, 17.5);
        body.lineTo(2.5, 17.5);
        body.closeSubpath();
        p.setBrush(k.accent);
        p.drawPath(body);
        p.setBrush(k.fill);
        p.drawRect(QRectF(5.5, 2.5, 9, 5));
        p.drawRect(QRectF(4.5, 10.5, 11, 7));
        // Without an outline the block covers exactly 11 to 13 by 3 to 7, the full height between
        // the inner edges of the upper rectangle's lines.
        p.setPen(Qt::NoPen);
        p.setBrush(k.ink);
        p.drawRect(QRectF(11, 3, 2, 4));
    });
}

QIcon deletePhoto() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setBrush(k.fill);
        p.drawRect(QRectF(4.5, 5.5, 11, 12));
        p.drawLine(QPointF(2.5, 4.5), QPointF(17.5, 4.5));
        p.drawRect(QRectF(7.5, 2.5, 5, 2));
        for (const qreal x : {7.5, 10.0, 12.5})
            p.drawLine(QPointF(x, 8), QPointF(x, 15));
        QPen red(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::FlatCap);
        // Zero saturation means the grey accent of a disabled icon, so the cross turns grey too
        // instead of staying red.
        if (k.accent.saturation() == 0)
            red.setColor(k.accent);
        p.setPen(red);
        p.drawLine(QPointF(13, 11), QPointF(19, 17));
        p.drawLine(QPointF(19, 11), QPointF(13, 17));
    });
}

QIcon copy() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setBrush(k.fill);
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 5.5, 10, 12));
        // QPen's default square cap stretches these lines to 9 to 16, one unit clear of the front
        // page's outline on both sides.
        p.setPen(QPen(k.accent, 1));
        for (const qreal y : {8.5, 11.5, 14.5})
            p.drawLine(QPointF(9.5, y), QPointF(15.5, y));
    });
}

QIcon zoomIn() {
    return glyph([](QPainter& p, const Inks& k) {
        magnifier(p, k);
        p.drawLine(QPointF(5, 8.5), QPointF(12, 8.5));
        p.drawLine(QPointF(8.5, 5), QPointF(8.5, 12));
    });
}

QIcon zoomOut() {
    return glyph([](QPainter& p, const Inks& k) {
        magnifier(p, k);
        p.drawLine(QPointF(5, 8.5), QPointF(12, 8.5));
    });
}

QIcon fit() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setBrush(k.fill);
        p.drawRect(QRectF(5.5, 5.5, 9, 9));
        p.setPen(QPen(k.accent, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF corners[4][3] = {{{1.5, 5.5}, {1.5, 1.5}, {5.5, 1.5}},
                                       {{14.5, 1.5}, {18.5, 1.5}, {18.5, 5.5}},
                                       {{18.5, 14.5}, {18.5, 18.5}, {14.5, 18.5}},
                                       {{5.5, 18.5}, {1.5, 18.5}, {1.5, 14.5}}};
        for (const auto& c : corners)
            p.drawPolyline(c, 3);
    });
}

QIcon effectiveSize() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setBrush(k.fill);
        p.drawRect(QRectF(1.5, 3.5, 17, 13));
        // An outline would widen each block by half a unit per side and narrow the two-unit gaps
        // beside the colon.
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        // "1:1" in blocks, so it stays sharp at any size.
        p.drawRect(QRectF(5, 6, 2, 8));
        p.drawRect(QRectF(4, 7, 1, 1));
        p.drawRect(QRectF(9, 8, 2, 1.5));
        p.drawRect(QRectF(9, 11.5, 2, 1.5));
        p.drawRect(QRectF(14, 6, 2, 8));
        p.drawRect(QRectF(13, 7, 1, 1));
    });
}

QIcon fullScreen() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setBrush(k.fill);
        p.drawRect(QRectF(2.5, 4.5, 15, 11));
        QPen arrows(k.accent, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p.setPen(arrows);
        p.setBrush(Qt::NoBrush);
        const QPointF corners[4][3] = {{{5, 9}, {5, 7}, {7, 7}},
                                       {{13, 7}, {15, 7}, {15, 9}},
                                       {{15, 11}, {15, 13}, {13, 13}},
                                       {{7, 13}, {5, 13}, {5, 11}}};
        for (const auto& c : corners)
            p.drawPolyline(c, 3);
    });
}

namespace {

QPen linePen(const Inks& k, qreal width = 1.0) {
    return QPen(k.ink, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// Draws a mark 5 units long, centred on each end of the line from a to b and at right angles to
// it, with the painter's current pen. The points must differ, or the normal has no direction. For
// (3, 15) to (17, 5), across is about (-1.45, -2.03).
void rulerMarks(QPainter& p, QPointF a, QPointF b) {
    const QLineF line(a, b);
    QLineF normal = line.normalVector();
    normal.setLength(2.5);
    const QPointF across = normal.p2() - normal.p1();
    p.drawLine(a - across, a + across);
    p.drawLine(b - across, b + across);
}

} // namespace

QIcon font() {
    return glyph([](QPainter& p, const Inks& k) {
        QPainterPath a;
        a.moveTo(3, 17);
        a.lineTo(9, 3);
        a.lineTo(11, 3);
        a.lineTo(17, 17);
        p.setPen(QPen(k.ink, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(a);
        p.setPen(QPen(k.accent, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(6, 12), QPointF(14, 12));
    });
}

QIcon undo() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(QPen(k.ink, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPainterPath back;
        back.moveTo(16, 16);
        back.cubicTo(17, 9, 12, 6, 5, 8);
        p.drawPath(back);
        // The head is drawn last, to cover the shaft's end at (5, 8), which lies inside the
        // triangle.
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        QPainterPath head;
        head.moveTo(2, 8);
        head.lineTo(8, 3);
        head.lineTo(8, 13);
        head.closeSubpath();
        p.drawPath(head);
    });
}

QIcon freehand() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(QPen(k.ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(2, 14);
        // The two curves meet at (11, 9) with nearly equal slopes, -3 and -2.5, so the stroke
        // shows no visible corner.
        path.cubicTo(5, 2, 8, 18, 11, 9);
        path.cubicTo(13, 4, 16, 8, 18, 5);
        p.drawPath(path);
    });
}

QIcon line() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(QPen(k.ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
    });
}

QIcon box() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(linePen(k));
        p.drawRect(QRectF(3.5, 5.5, 13, 9));
    });
}

QIcon text() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(QPen(k.accent, 1, Qt::DotLine));
        p.drawRect(QRectF(1.5, 2.5, 17, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(k.ink);
        p.drawRect(QRectF(5, 5, 10, 2));
        p.drawRect(QRectF(9, 5, 2, 10));
    });
}

QIcon ruler() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(QPen(k.ink, 1.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(3, 15), QPointF(17, 5));
        p.setPen(QPen(k.accent, 1.5, Qt::SolidLine, Qt::FlatCap));
        rulerMarks(p, QPointF(3, 15), QPointF(17, 5));
    });
}

QIcon multiRuler() {
    return glyph([](QPainter& p, const Inks& k) {
        const QPointF points[4] = {{2, 15}, {7, 6}, {13, 13}, {18, 4}};
        p.setPen(QPen(k.ink, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(points, 4);
        // The dots cover the joints: the mitred tips stick out about 1.3 units, less than the
        // dots' radius of 1.6.
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        for (const QPointF& at : points)
            p.drawEllipse(at, 1.6, 1.6);
    });
}

QIcon radiusCircle() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(linePen(k, 1.5));
        p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        p.setPen(QPen(k.accent, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(17.5, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        p.drawEllipse(QPointF(10, 10), 1.6, 1.6);
    });
}

QIcon diameterCircle() {
    return glyph([](QPainter& p, const Inks& k) {
        p.setPen(linePen(k, 1.5));
        p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        p.setPen(QPen(k.accent, 1.5, Qt::SolidLine, Qt::RoundCap));
        // The ends lie on the circle: 5.3 across and 5.3 up from the centre is a distance of about
        // 7.5.
        p.drawLine(QPointF(4.7, 15.3), QPointF(15.3, 4.7));
    });
}

QIcon angle() {
    return glyph([](QPainter& p, const Inks& k) {
        const QPointF points[3] = {{17, 4}, {3, 16}, {18, 16}};
        p.setPen(QPen(k.ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        p.drawPolyline(points, 3);
        p.setPen(QPen(k.accent, 1.5, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // The arc's rectangle is centred on the vertex (3, 16) with radius 7. Qt counts sixteenths
        // of a degree anticlockwise from the right, so it sweeps 40 degrees from the level arm up
        // to the sloping one, which rises 12 over 14, about 40.6 degrees.
        p.drawArc(QRectF(-4, 9, 14, 14), 0, 40 * 16);
    });
}

} // namespace ReviewGlyphs
