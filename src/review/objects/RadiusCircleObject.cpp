/*
 * Keeps a circle defined by its centre and one point on it, and passes the distance between them
 * to setCircle. Centre (0, 0) and edge (3, 4) give 5.
 */
#include "review/objects/RadiusCircleObject.h"

RadiusCircleObject::RadiusCircleObject(const ObjectStyle& style, int unit, qreal labelPixels,
                                       QPointF centre, QPointF edge)
    : CircleObject(style, unit, labelPixels, "Radius circle") {
    setCircle(centre, QLineF(centre, edge).length());
    // The edge point is stored besides the circle because clone rebuilds the copy from it.
    edge_ = edge;
}

void RadiusCircleObject::setEdge(QPointF edge) {
    edge_ = edge;
    setCircle(centre(), QLineF(centre(), edge).length());
}

std::unique_ptr<ReviewObject> RadiusCircleObject::clone() const {
    auto copy =
        std::make_unique<RadiusCircleObject>(style_, unit(), labelPixels(), centre(), edge_);
    copyReadingTo(*copy);
    return copy;
}
