#include "review/view/ReviewScene.h"

#include "review/objects/ReviewObject.h"
#include "review/view/PictureItem.h"

#include <QPainter>
#include <QSemaphore>
#include <QStyleOptionGraphicsItem>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstring>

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

void ReviewScene::setMeasureScale(std::optional<double> scale) {
    measureScale_ = scale;
    for (ReviewObject* object : objects_)
        object->relabel(scale);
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
    item->relabel(measureScale_);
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
        item->relabel(measureScale_);
        addItem(item);
        objects_.push_back(item);
    }
    restObjects();
    emit objectsChanged();
}

QImage ReviewScene::renderWithObjects() {
    const QImage& source = picture();
    if (source.isNull())
        return {};
    const QImage::Format format =
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (objects_.empty())
        return source.convertToFormat(format);
    // The objects are drawn onto a copy of the picture; the picture itself is not drawn again.
    const QImage picture = source.convertToFormat(format); // shares source when alike
    QImage result(picture.size(), format);
    if (result.isNull())
        return result;
    // Typing ends: its frame and cursor belong on screen, not in the file.
    for (ReviewObject* object : objects_)
        object->finishEditing();
    // Each object paints straight onto the copy, in stacking order, unselected: no view's cache
    // and no selection mark reaches the file.
    std::vector<ReviewObject*> stacked = objects_;
    std::stable_sort(
        stacked.begin(), stacked.end(),
        [](const ReviewObject* a, const ReviewObject* b) { return a->zValue() < b->zValue(); });
    // The copy of a large picture costs as much as the painting and divides cleanly by rows:
    // it is made in bands on Qt's pool. The objects are then painted on one thread of that pool,
    // from where Qt does not split each fill over the pool again; painting them from several
    // threads at once would share their text layouts. The GUI thread waits meanwhile, so nothing
    // else touches the objects.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int bands = std::clamp(std::min(pool->maxThreadCount(), result.height() / 64), 1, 8);
    uchar* const bits = result.bits(); // detached once, here, not from the threads
    const size_t rowBytes = size_t(result.width()) * 4;
    QSemaphore copied;
    for (int i = 0; i < bands; ++i) {
        const int top = result.height() * i / bands;
        const int bottom = result.height() * (i + 1) / bands;
        pool->start([&, top, bottom] {
            for (int y = top; y < bottom; ++y)
                std::memcpy(bits + y * result.bytesPerLine(), picture.constScanLine(y), rowBytes);
            copied.release();
        });
    }
    copied.acquire(bands);
    QSemaphore painted;
    pool->start([&] {
        paintObjects(result, stacked);
        painted.release();
    });
    painted.acquire();
    return result;
}

void ReviewScene::paintObjects(QImage& target, const std::vector<ReviewObject*>& stacked) {
    QPainter painter(&target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    for (ReviewObject* object : stacked)
        paintTree(painter, object);
}

void ReviewScene::paintTree(QPainter& painter, QGraphicsItem* item) {
    if (!item->isVisible())
        return;
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    painter.save();
    painter.setTransform(item->sceneTransform());
    item->paint(&painter, &option, nullptr);
    painter.restore();
    for (QGraphicsItem* child : item->childItems())
        paintTree(painter, child);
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

namespace {

// Whether the scene paints item and its children itself.
void setPaintedByScene(QGraphicsItem* item, bool painted) {
    item->setFlag(QGraphicsItem::ItemHasNoContents, !painted);
    for (QGraphicsItem* child : item->childItems())
        setPaintedByScene(child, painted);
}

// An object the scene paints keeps its picture for repaints; one it does not needs none, and
// then changes without any work on a cache.
void setPaintedByScene(ReviewObject* object, bool painted) {
    const QGraphicsItem::CacheMode cache =
        painted ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache;
    // Setting a cache mode again drops the cached picture.
    if (object->cacheMode() != cache)
        object->setCacheMode(cache);
    setPaintedByScene(static_cast<QGraphicsItem*>(object), painted);
}

} // namespace

void ReviewScene::restObjects() {
    std::vector<ReviewObject*> stacked = objects_;
    std::stable_sort(
        stacked.begin(), stacked.end(),
        [](const ReviewObject* a, const ReviewObject* b) { return a->zValue() < b->zValue(); });
    // The shaped object changes at every move: whatever lies above it is painted live too.
    bool composing = picture_->reducedAt(viewScale_);
    std::vector<ReviewObject*> resting;
    for (ReviewObject* object : stacked) {
        if (object == shaping_)
            composing = false;
        setPaintedByScene(object, !composing);
        if (composing)
            resting.push_back(object);
    }
    if (resting.empty() && picture_->layerObjects().empty())
        return;
    // Objects entering or leaving the layer may have been painted anywhere on the view.
    update();
    picture_->setLayerObjects(std::move(resting));
}
