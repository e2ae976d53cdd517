#pragma once

#include "review/measure/MeasureUnits.h"
#include "review/measure/Measurement.h"
#include "review/objects/ObjectStyle.h"

#include <QGraphicsItem>
#include <memory>
#include <optional>
#include <vector>

// One object drawn over the picture, in picture-pixel coordinates. Every kind paints itself
// (and its label, if it measures) and can be copied whole, so that the undo list can keep the
// state of all objects. No object knows the mouse: the tools shape them.
class ReviewObject : public QGraphicsItem {
public:
    explicit ReviewObject(const ObjectStyle& style = ObjectStyle())
        : style_(style) {
        // Objects stand still far more often than they change: a repaint copies their pictures.
        setCacheMode(DeviceCoordinateCache);
    }

    // An independent copy of the object as it stands (position, geometry, pen, text, label),
    // not yet in any scene.
    virtual std::unique_ptr<ReviewObject> clone() const = 0;

    // What a measuring object measures, one entry per labelled length (none for annotations).
    virtual std::vector<Measurement> measurements() const { return {}; }
    // The view's scales changed; a measuring object labels itself anew.
    virtual void relabel(const MeasureUnits::Scales&) {}

    // The user chose a font; the text being typed, if this is it, takes it.
    virtual void fontChosen(const QFont&) {}
    // Typing into the object, if any, ends.
    virtual void finishEditing() {}

    const ObjectStyle& style() const { return style_; }

    // The area the object paints as it stands, within boundingRect(), which may keep room to
    // spare so that a change rarely moves the bounds; antialiasing may touch the pixels its edges
    // cross. Painting outside any view (Save) keeps each object to it, and paints objects whose
    // areas do not meet side by side.
    virtual QRectF paintedArea() const { return boundingRect(); }

    // Whether the scene paints the object or leaves it to the picture's layer of objects at rest,
    // which is drawn again as a whole when one of them changes; and whether a tool is shaping it.
    // The scene paints an object at rest from a cached picture of it, and one being shaped anew.
    void setPaintedByScene(bool painted, bool shaped = false);
    bool paintedByScene() const { return paintedByScene_; }

protected:
    ObjectStyle style_;

private:
    bool paintedByScene_ = true;
};
