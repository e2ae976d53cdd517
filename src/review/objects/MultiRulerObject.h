#pragma once

#include "review/objects/MeasuringObject.h"

#include <QPolygonF>

// A chain of connected rulers: each segment from one point to the next, each labelled with its
// own length.
class MultiRulerObject : public MeasuringObject {
public:
    MultiRulerObject(const ObjectStyle& style, int unit, qreal labelPixels, QPolygonF points);

    const QPolygonF& points() const { return points_; }
    // Moves the chain's last point, or adds one after it.
    void setLastPoint(QPointF point);
    void addPoint(QPointF point);
    QStringList labels() const;

    std::unique_ptr<ReviewObject> clone() const override;
    std::vector<Measurement> measurements() const override;
    QRectF boundingRect() const override;
    QRectF paintedArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    int longestLabel() const override;

private:
    // The segments with their end marks, without the labels.
    QRectF chainArea() const;
    // Where the label of the segment that ends at points_[end] goes.
    QPointF labelPoint(qsizetype end) const;

    QPolygonF points_;
};
