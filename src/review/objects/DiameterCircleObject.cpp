/*
 * Turns two end points into a circle: the centre is their midpoint and the radius half their
 * distance, so (0, 0) to (6, 8) gives (3, 4) and 5.
 */
#include "review/objects/DiameterCircleObject.h"

DiameterCircleObject::DiameterCircleObject(const ObjectStyle& style, int unit, qreal labelPixels,
                                           QPointF from, QPointF to)
    : CircleObject(style, unit, labelPixels, "Diameter circle")
    , from_(from) {
    setEnd(to);
}

void DiameterCircleObject::setEnd(QPointF to) {
    to_ = to;
    setCircle((from_ + to_) / 2, QLineF(from_, to_).length() / 2);
}

std::unique_ptr<ReviewObject> DiameterCircleObject::clone() const {
    // Rebuilt from both points, so setEnd works on the copy as well.
    auto copy = std::make_unique<DiameterCircleObject>(style_, unit(), labelPixels(), from_, to_);
    copyReadingTo(*copy);
    return copy;
}
