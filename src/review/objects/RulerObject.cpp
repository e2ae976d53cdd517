/*
 * Draws, bounds and measures a single ruler: a line, a mark across each end and a label beside the
 * middle. The static helpers take the line as an argument and hold no state, so the chain of
 * rulers uses them too. What paintSegment draws, segmentPaintedArea must cover, so a change to the
 * marks or the pen in one belongs in the other as well.
 */
#include "review/objects/RulerObject.h"

#include <QPainter>

RulerObject::RulerObject(const ObjectStyle& style, int unit, qreal labelPixels, QLineF line)
    : MeasuringObject(style, unit, labelPixels)
    , line_(line) {}

void RulerObject::setLine(QLineF line) {
    prepareGeometryChange();
    line_ = line;
    // Must follow the new line, because the longest label is worked out from line_.
    fitLabels();
}

std::unique_ptr<ReviewObject> RulerObject::clone() const {
    auto copy = std::make_unique<RulerObject>(style_, unit(), labelPixels(), line_);
    // Carries over the current reading and label room, which the constructor arguments do not
    // include.
    copyReadingTo(*copy);
    return copy;
}

std::vector<Measurement> RulerObject::measurements() const {
    Measurement m;
    m.tool = QStringLiteral("Ruler");
    m.length = length(line_.length());
    m.unit = readingUnit();
    return {m};
}

QRectF RulerObject::segmentArea() const {
    // The end marks reach half a label's height across the line.
    const qreal m = style_.width + labelPixels() / 2 + 1;
    // With a pen of 2 and labels of 20 the margin is 2 + 10 + 1 = 13 on each side, in whichever
    // direction the line was drawn.
    return QRectF(line_.p1(), line_.p2()).normalized().adjusted(-m, -m, m, m);
}

QRectF RulerObject::boundingRect() const {
    return segmentArea().united(labelRect(labelPoint(line_, labelPixels()), 1));
}

QRectF RulerObject::paintedArea() const {
    return segmentPaintedArea(line_, labelPixels(), style_.width)
        .united(labelBox(labelPoint(line_, labelPixels()), {label()}));
}

QRectF RulerObject::segmentPaintedArea(QLineF line, qreal markLength, qreal penWidth) {
    QPolygonF ends;
    ends << line.p1() << line.p2();
    // A line without length has no direction to set marks across, so only its point counts, as in
    // paintSegment.
    if (line.length() > 0) {
        QLineF normal = line.normalVector();
        normal.setLength(markLength / 2);
        const QPointF across = normal.p2() - normal.p1();
        ends << line.p1() - across << line.p1() + across << line.p2() - across
             << line.p2() + across;
    }
    // Half the pen on each side: flat caps end at the points, and the lines meet no others.
    const qreal m = std::max<qreal>(penWidth, 1) / 2;
    // A pen of width 0 is counted as 1, so the area keeps a margin of at least half a pixel.
    return ends.boundingRect().adjusted(-m, -m, m, m);
}

void RulerObject::paintSegment(QPainter* painter, const MeasuringObject& owner, QLineF line,
                               qreal markLength) {
    QPen pen = owner.style().pen();
    painter->setPen(pen);
    painter->drawLine(line);
    if (line.length() > 0) {
        // End marks across the line.
        QLineF normal = line.normalVector();
        normal.setLength(markLength / 2);
        const QPointF across = normal.p2() - normal.p1();
        // Marks are solid whatever the line's style: dashes could leave gaps in such short
        // strokes, and with the "none" style the marks are still drawn.
        pen.setStyle(Qt::SolidLine);
        painter->setPen(pen);
        painter->drawLine(line.p1() - across, line.p1() + across);
        painter->drawLine(line.p2() - across, line.p2() + across);
    }
}

QPointF RulerObject::labelPoint(QLineF line, qreal labelPixels) {
    if (line.length() == 0)
        return line.center();
    QLineF normal = line.normalVector().unitVector();
    QPointF away = normal.p2() - normal.p1();
    // Scene y grows downwards, so a normal with positive y is turned round to put the label above.
    // For a line from (10, 0) to (0, 0) the normal (0, 1) becomes (0, -1), and labels of 20 go to
    // (5, -18). A vertical line has no upper side: its label goes right if drawn downwards, left
    // if drawn upwards.
    if (away.y() > 0)
        away = -away;
    return line.center() + away * labelPixels * 0.9;
}

void RulerObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    paintSegment(painter, *this, line_, labelPixels());
    paintLabel(painter, labelPoint(line_, labelPixels()), {label()});
}
