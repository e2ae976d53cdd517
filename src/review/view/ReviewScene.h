#pragma once

#include "review/objects/ReviewObject.h"
#include "review/view/AnnotatedRows.h"

#include <QGraphicsScene>
#include <QImage>
#include <memory>
#include <vector>

class PictureItem;

// The picture and the objects drawn over it, in picture-pixel coordinates: the picture is one
// item at the origin, below every object; the objects are kept in the order they were drawn.
// While the view shows the picture reduced, the objects at rest are drawn into the picture's
// layer and left out of the scene's own painting; the one being shaped, and any above it, are
// painted live.
class ReviewScene : public QGraphicsScene {
    Q_OBJECT
public:
    // The objects as they stood at one moment: copies that belong to no scene.
    using ObjectState = std::vector<std::unique_ptr<ReviewObject>>;

    // The colour a view shows around the picture.
    static constexpr QColor Backdrop{64, 64, 64};

    explicit ReviewScene(QObject* parent = nullptr);
    ~ReviewScene() override;

    const QImage& picture() const;
    // Shows picture under the objects; the scene is the picture's area.
    void setPicture(QImage picture);
    QRectF pictureRect() const;

    // The objects, oldest first.
    const std::vector<ReviewObject*>& objects() const { return objects_; }
    // Takes the object over and shows it above the others; returns it.
    ReviewObject* addObject(std::unique_ptr<ReviewObject> object);
    // Removes the object from the scene and deletes it.
    void deleteObject(ReviewObject* object);

    // The measuring scales of the view; setting them relabels every measuring object, and each
    // object added or restored is labelled with them.
    const MeasureUnits::Scales& measureScales() const { return measureScales_; }
    void setMeasureScales(const MeasureUnits::Scales& scales);
    // The height of label text in picture pixels, to suit the picture's size.
    qreal labelPixels() const;
    // What every measuring object measures, in drawing order.
    std::vector<Measurement> measurements() const;

    ObjectState state() const;
    // Replaces every object with copies of those in state.
    void restore(const ObjectState& state);

    // The object a tool is shaping (being drawn, reshaped or typed into), drawn anew at each
    // paint; null while every object is at rest. An object at rest changes only through the
    // scene, or while it is shaped.
    void setShaping(ReviewObject* object);
    // The scale the view shows the picture at (1: one picture pixel to one screen pixel).
    void setViewScale(qreal scale);

    // The picture with every object drawn on it, antialiased, at the picture's own size whatever
    // any view's zoom, made on the pool for a reader that takes it row by row; the objects stay
    // as they are until it is gone.
    std::unique_ptr<AnnotatedRows>
    annotatedRows(AnnotatedRows::Copy copy = AnnotatedRows::Copy::ReachedRows);
    // A new picture of the picture's own size holding the picture with every object drawn on it,
    // as annotatedRows() gives it. Null when there is no picture.
    QImage renderWithObjects();
    // The picture fitted into box, smoothly reduced, with the objects drawn on it to scale. Null
    // when there is no picture.
    QImage previewWithObjects(QSize box);

signals:
    // The set of objects changed (added, deleted or restored).
    void objectsChanged();

private:
    PictureItem* picture_;
    std::vector<ReviewObject*> objects_;
    MeasureUnits::Scales measureScales_;

    // The objects, lowest first.
    std::vector<ReviewObject*> stackedObjects() const;
    // Typing into any object ends.
    void finishEditing();
    // Sorts the objects into those drawn into the picture's layer and those the scene paints.
    void restObjects();

    ReviewObject* shaping_ = nullptr;
    qreal viewScale_ = 1;
};
