#pragma once

#include <QGraphicsItem>
#include <memory>

// One object drawn over the picture, in picture-pixel coordinates. Every kind paints itself and
// can be copied whole, so that the undo list can keep the state of all objects.
class ReviewObject : public QGraphicsItem {
public:
    ReviewObject() {
        // Objects stand still far more often than they change: a repaint copies their pictures.
        setCacheMode(DeviceCoordinateCache);
    }

    // An independent copy of the object as it stands (position, geometry, pen, text, label),
    // not yet in any scene.
    virtual std::unique_ptr<ReviewObject> clone() const = 0;
};
