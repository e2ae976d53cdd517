/*
 * Grows a polyline point by point and draws it with rounded ends and corners.
 */
#include "review/objects/FreehandObject.h"

#include <QPainter>

FreehandObject::FreehandObject(const ObjectStyle& style, QPolygonF points)
    : ReviewObject(style)
    , points_(std::move(points)) {}

void FreehandObject::addPoint(QPointF point) {
    // Must come before the point is added, while boundingRect still gives the old area.
    prepareGeometryChange();
    points_ << point;
}

std::unique_ptr<ReviewObject> FreehandObject::clone() const {
    return std::make_unique<FreehandObject>(style_, points_);
}

QRectF FreehandObject::boundingRect() const {
    const qreal m = style_.width;
    return points_.boundingRect().adjusted(-m, -m, m, m);
}

void FreehandObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPen pen = style_.pen();
    pen.setCapStyle(Qt::RoundCap);
    // Round joins stay within half the pen's width, where a sharp mitre could stick out of
    // boundingRect.
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->drawPolyline(points_);
}
