#pragma once

#include "review/objects/CircleObject.h"

// A circle whose diameter runs between two points.
class DiameterCircleObject : public CircleObject {
public:
    DiameterCircleObject(const ObjectStyle& style, int unit, qreal labelPixels, QPointF from,
                         QPointF to);

    void setEnd(QPointF to);
    std::unique_ptr<ReviewObject> clone() const override;

private:
    QPointF from_, to_;
};
