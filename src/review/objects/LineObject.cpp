/*
 * Draws one segment with the pen of its style and reserves room around it for that pen.
 */
#include "review/objects/LineObject.h"

#include <QPainter>

LineObject::LineObject(const ObjectStyle& style, QLineF line)
    : ReviewObject(style)
    , line_(line) {}

void LineObject::setLine(QLineF line) {
    prepareGeometryChange();
    line_ = line;
}

std::unique_ptr<ReviewObject> LineObject::clone() const {
    return std::make_unique<LineObject>(style_, line_);
}

QRectF LineObject::boundingRect() const {
    const qreal m = style_.width;
    // Drawn leftwards or upwards, the raw rectangle has negative sides; normalized() makes them
    // positive before the margin is added.
    return QRectF(line_.p1(), line_.p2()).normalized().adjusted(-m, -m, m, m);
}

void LineObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setPen(style_.pen());
    painter->drawLine(line_);
}
