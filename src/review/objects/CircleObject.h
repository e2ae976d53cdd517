#pragma once

#include "review/objects/MeasuringObject.h"

// A measured circle, labelled in its middle with three lines: "r= " radius, "C= " circumference
// and "S= " area, each with its unit (the area's squared). The two circle tools differ only in
// how a drag defines it.
class CircleObject : public MeasuringObject {
public:
    QPointF centre() const { return centre_; }
    qreal radius() const { return radius_; }
    QStringList labels() const;

    std::vector<Measurement> measurements() const override;
    QRectF boundingRect() const override;
    QRectF paintedArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    int longestLabel() const override;
    CircleObject(const ObjectStyle& style, int unit, qreal labelPixels, const char* tool);
    void setCircle(QPointF centre, qreal radius);

private:
    // The circle, without its label.
    QRectF circleArea() const;

    const char* tool_;
    QPointF centre_;
    qreal radius_ = 0;
};
