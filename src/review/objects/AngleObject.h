#pragma once

#include "review/objects/MeasuringObject.h"

// An angle: two segments from a vertex, labelled at the vertex with the angle between them in
// degrees, whatever the scale and unit.
class AngleObject : public MeasuringObject {
public:
    AngleObject(const ObjectStyle& style, qreal labelPixels, QPointF first, QPointF vertex,
                QPointF second);

    QPointF first() const { return first_; }
    QPointF vertex() const { return vertex_; }
    QPointF second() const { return second_; }
    void setVertex(QPointF vertex);
    void setSecond(QPointF second);
    // 0 to 180 degrees; 0 while a segment has no length.
    double degrees() const;
    QString label() const;

    std::unique_ptr<ReviewObject> clone() const override;
    std::vector<Measurement> measurements() const override;
    QRectF boundingRect() const override;
    QRectF paintedArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    int longestLabel() const override { return MeasureUnits::labelNumberLength(degrees()) + 1; }

private:
    QPointF labelPoint() const;
    // The two arms, without the label.
    QRectF armsArea() const;

    QPointF first_, vertex_, second_;
};
