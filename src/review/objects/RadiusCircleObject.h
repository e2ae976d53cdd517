#pragma once

#include "review/objects/CircleObject.h"

// A circle around a centre through an edge point.
class RadiusCircleObject : public CircleObject {
public:
    RadiusCircleObject(const ObjectStyle& style, int unit, qreal labelPixels, QPointF centre,
                       QPointF edge);

    void setEdge(QPointF edge);
    std::unique_ptr<ReviewObject> clone() const override;

private:
    QPointF edge_;
};
