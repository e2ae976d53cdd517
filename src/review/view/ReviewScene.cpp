#include "review/view/ReviewScene.h"

#include "review/objects/ReviewObject.h"
#include "review/view/PaintedItems.h"
#include "review/view/PictureItem.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

ReviewScene::ReviewScene(QObject* parent)
    : QGraphicsScene(parent)
    , picture_(new PictureItem) {
    picture_->setSurround(Backdrop);
    addItem(picture_);
    setSceneRect(pictureRect());
    // Objects come and go far more often than they move; a flat list is indexed fastest.
    setItemIndexMethod(NoIndex);
}

ReviewScene::~ReviewScene() = default;

const QImage& ReviewScene::picture() const {
    return picture_->picture();
}

void ReviewScene::setPicture(QImage picture) {
    picture_->setPicture(std::move(picture));
    setSceneRect(pictureRect());
    restObjects();
}

QRectF ReviewScene::pictureRect() const {
    return picture_->pictureRect();
}

void ReviewScene::setMeasureScales(const MeasureUnits::Scales& scales) {
    measureScales_ = scales;
    // Each relabel is short and the objects lie scattered on the heap: the next ones are fetched
    // while this one is worked on.
    constexpr size_t ahead = 6;
    constexpr size_t fetched = 3 * 64; // an object's measuring state lies in its first lines
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (i + ahead < objects_.size()) {
            const char* next = reinterpret_cast<const char*>(objects_[i + ahead]);
            for (size_t line = 0; line < fetched; line += 64)
                __builtin_prefetch(next + line);
        }
        objects_[i]->relabel(scales);
    }
    // The same objects rest, looking different: the layer is drawn again at the next paint.
    picture_->layerChanged();
}

qreal ReviewScene::labelPixels() const {
    return std::max(12.0, std::round(picture().height() / 40.0));
}

std::vector<Measurement> ReviewScene::measurements() const {
    std::vector<Measurement> all;
    for (const ReviewObject* object : objects_)
        for (Measurement& m : object->measurements())
            all.push_back(std::move(m));
    return all;
}

ReviewObject* ReviewScene::addObject(std::unique_ptr<ReviewObject> object) {
    ReviewObject* item = object.release();
    item->relabel(measureScales_);
    addItem(item);
    objects_.push_back(item);
    restObjects();
    emit objectsChanged();
    return item;
}

void ReviewScene::deleteObject(ReviewObject* object) {
    const auto found = std::find(objects_.begin(), objects_.end(), object);
    if (found == objects_.end())
        return;
    objects_.erase(found);
    if (object == shaping_)
        shaping_ = nullptr;
    removeItem(object);
    delete object;
    restObjects();
    emit objectsChanged();
}

ReviewScene::ObjectState ReviewScene::state() const {
    ObjectState copies;
    copies.reserve(objects_.size());
    for (const ReviewObject* object : objects_)
        copies.push_back(object->clone());
    return copies;
}

void ReviewScene::restore(const ObjectState& state) {
    shaping_ = nullptr;
    for (ReviewObject* object : objects_) {
        removeItem(object);
        delete object;
    }
    objects_.clear();
    for (const auto& saved : state) {
        ReviewObject* item = saved->clone().release();
        item->relabel(measureScales_);
        addItem(item);
        objects_.push_back(item);
    }
    restObjects();
    emit objectsChanged();
}

void ReviewScene::finishEditing() {
    for (ReviewObject* object : objects_)
        object->finishEditing();
}

std::unique_ptr<AnnotatedRows> ReviewScene::annotatedRows(AnnotatedRows::Copy copy) {
    // Typing ends: its frame and cursor belong on screen, not in the file.
    finishEditing();
    // Each object paints straight onto the copy, in stacking order, unselected: no view's cache
    // and no selection mark reaches the file.
    return std::make_unique<AnnotatedRows>(picture(), stackedObjects(), copy);
}

QImage ReviewScene::renderWithObjects() {
    return annotatedRows(AnnotatedRows::Copy::EveryRow)->picture();
}

QImage ReviewScene::previewWithObjects(QSize box) {
    const QImage& source = picture();
    if (source.isNull() || box.isEmpty())
        return {};
    const QSize size = source.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage preview =
        source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                      : QImage::Format_RGB32);
    if (objects_.empty() || preview.isNull())
        return preview;
    finishEditing();
    QPainter painter(&preview);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    const QTransform toPreview = QTransform::fromScale(qreal(size.width()) / source.width(),
                                                       qreal(size.height()) / source.height());
    PaintedItems::paintObjects(painter, stackedObjects(), toPreview);
    return preview;
}

void ReviewScene::setShaping(ReviewObject* object) {
    if (object == shaping_)
        return;
    shaping_ = object;
    restObjects();
}

void ReviewScene::setViewScale(qreal scale) {
    if (scale == viewScale_)
        return;
    viewScale_ = scale;
    restObjects();
}

std::vector<ReviewObject*> ReviewScene::stackedObjects() const {
    std::vector<ReviewObject*> stacked = objects_;
    std::stable_sort(
        stacked.begin(), stacked.end(),
        [](const ReviewObject* a, const ReviewObject* b) { return a->zValue() < b->zValue(); });
    return stacked;
}

void ReviewScene::restObjects() {
    const std::vector<ReviewObject*> stacked = stackedObjects();
    // The shaped object changes at every move: whatever lies above it is painted live too.
    bool composing = picture_->reducedAt(viewScale_);
    std::vector<ReviewObject*> resting;
    for (ReviewObject* object : stacked) {
        if (object == shaping_)
            composing = false;
        object->setPaintedByScene(!composing, object == shaping_);
        if (composing)
            resting.push_back(object);
    }
    if (resting.empty() && picture_->layerObjects().empty())
        return;
    // Objects entering or leaving the layer may have been painted anywhere on the view.
    update();
    picture_->setLayerObjects(std::move(resting));
}
