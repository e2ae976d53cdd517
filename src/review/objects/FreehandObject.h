/*
 * Declares an object that holds its points in the order they were added; they can be appended to
 * but not moved, and a clone grows independently.
 */
#pragma once

#include "review/objects/ReviewObject.h"

#include <QPolygonF>

// A freehand line: the pointer's path as a polyline.
class FreehandObject : public ReviewObject {
public:
    FreehandObject(const ObjectStyle& style, QPolygonF points);

    const QPolygonF& points() const { return points_; }
    void addPoint(QPointF point);

    std::unique_ptr<ReviewObject> clone() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QPolygonF points_;
};
