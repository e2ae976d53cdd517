/*
 * Derives the angle, its label, the label's place and the painted areas from three points. Each
 * setter announces the geometry change before it moves a point, because the bounding rectangle
 * depends on all three. The base class gets pixels as the unit, but no scale enters the angle.
 */
#include "review/objects/AngleObject.h"

#include <QPainter>
#include <cmath>
#include <numbers>

AngleObject::AngleObject(const ObjectStyle& style, qreal labelPixels, QPointF first, QPointF vertex,
                         QPointF second)
    : MeasuringObject(style, MeasureUnits::Pixels, labelPixels)
    , first_(first)
    , vertex_(vertex)
    , second_(second) {}

void AngleObject::setVertex(QPointF vertex) {
    prepareGeometryChange();
    vertex_ = vertex;
}

void AngleObject::setSecond(QPointF second) {
    prepareGeometryChange();
    second_ = second;
}

double AngleObject::degrees() const {
    const QPointF a = first_ - vertex_, b = second_ - vertex_;
    if (QPointF::dotProduct(a, a) == 0 || QPointF::dotProduct(b, b) == 0)
        return 0;
    // The cross and dot products give the signed turn from a to b, and abs then drops its
    // direction. For a = (1, 0) and b = (0, -1) they are -1 and 0: a turn of -90, read as 90
    // degrees.
    const double turn = std::atan2(a.x() * b.y() - a.y() * b.x(), QPointF::dotProduct(a, b));
    return std::abs(turn) * 180 / std::numbers::pi;
}

QString AngleObject::label() const {
    return MeasureUnits::labelNumber(degrees()) + QChar(0x00B0);
}

std::unique_ptr<ReviewObject> AngleObject::clone() const {
    auto copy = std::make_unique<AngleObject>(style_, labelPixels(), first_, vertex_, second_);
    copyReadingTo(*copy);
    return copy;
}

std::vector<Measurement> AngleObject::measurements() const {
    Measurement m;
    m.tool = QStringLiteral("Angle");
    m.angle = degrees();
    return {m};
}

// Beside the vertex, away from the opening between the segments.
QPointF AngleObject::labelPoint() const {
    // Each arm counts with a length of at most 1, so a long arm does not outweigh a short one. The
    // lower bound of 1.0 also keeps an arm without length from dividing by zero.
    QPointF away = (vertex_ - first_) / std::max(1.0, QLineF(vertex_, first_).length()) +
                   (vertex_ - second_) / std::max(1.0, QLineF(vertex_, second_).length());
    const qreal size = std::hypot(away.x(), away.y());
    // Two opposite arms of a straight angle can cancel out; the label then goes straight up, as y
    // grows downwards.
    away = size > 0 ? away / size : QPointF(0, -1);
    return vertex_ + away * labelPixels() * 1.5;
}

QRectF AngleObject::boundingRect() const {
    return armsArea().united(labelRect(labelPoint(), 1));
}

QRectF AngleObject::paintedArea() const {
    return armsArea().united(labelBox(labelPoint(), {label()}));
}

QRectF AngleObject::armsArea() const {
    const qreal m = style_.width + labelPixels();
    QPolygonF points;
    points << first_ << vertex_ << second_;
    return points.boundingRect().adjusted(-m, -m, m, m);
}

void AngleObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPen pen = style_.pen();
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    const QPointF points[3] = {first_, vertex_, second_};
    painter->drawPolyline(points, 3);
    paintLabel(painter, labelPoint(), {label()});
}
