#include "review/view/ReviewScene.h"

#include "review/objects/ReviewObject.h"
#include "review/view/ObjectGroups.h"
#include "review/view/PaintedItems.h"
#include "review/view/PictureItem.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// Paints the objects of group, in stacking order, onto the pixels of picture, which it shares
// with the other groups: through a picture of its own over those pixels, since a painter belongs
// to one picture at a time, and kept to the group's area.
void paintGroup(const QImage& picture, uchar* bits, const ObjectGroups::Group& group,
                const std::vector<std::vector<PaintedItems::Item>>& drawn) {
    QImage shared(bits, picture.width(), picture.height(), picture.bytesPerLine(),
                  picture.format());
    QPainter painter(&shared);
    painter.setClipRect(group.area);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    for (const int i : group.objects)
        PaintedItems::paint(painter, drawn[i]);
}

} // namespace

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
    const std::vector<ReviewObject*> stacked = stackedObjects();
    // Where each object paints is worked out here, on the GUI thread, so that the pool threads
    // only paint: no transform or bounds an item keeps is made from two threads.
    std::vector<std::vector<PaintedItems::Item>> drawn(stacked.size());
    std::vector<QRect> areas(stacked.size());
    for (size_t i = 0; i < stacked.size(); ++i) {
        const QRect area = PaintedItems::collect(stacked[i], drawn[i]).toAlignedRect();
        // A pixel to spare on each side for antialiasing that reaches past the bounds.
        if (!area.isEmpty())
            areas[i] = area.adjusted(-1, -1, 1, 1);
    }
    // The copy is made in runs of rows on Qt's pool; each group of objects is painted on the
    // pool as soon as the rows it reaches are copied, while other rows are still being copied
    // and other groups painted. No object is painted from two threads and each thread paints
    // only inside its own group's area, so painting groups at once shares no object state and
    // no pixel. Painting on pool threads also keeps Qt from splitting each fill over the pool
    // again. The GUI thread waits meanwhile, so nothing else touches the objects.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int longestRun = std::max(64, result.height() / std::clamp(pool->maxThreadCount(), 1, 8));
    const ObjectGroups plan(areas, result.size(), longestRun);
    std::vector<std::atomic<int>> runsLeft(plan.groups().size());
    for (size_t g = 0; g < runsLeft.size(); ++g)
        runsLeft[g] = plan.groups()[g].runs;
    uchar* const bits = result.bits(); // detached once, here, not from the threads
    const size_t rowBytes = size_t(result.width()) * 4;
    QSemaphore done;
    for (size_t r = 0; r < plan.runs().size(); ++r) {
        pool->start([&, r] {
            const ObjectGroups::Run& run = plan.runs()[r];
            for (int y = run.top; y < run.bottom; ++y)
                std::memcpy(bits + y * result.bytesPerLine(), picture.constScanLine(y), rowBytes);
            for (const int g : run.groups) {
                if (runsLeft[g].fetch_sub(1, std::memory_order_acq_rel) != 1)
                    continue;
                pool->start([&, g] {
                    paintGroup(result, bits, plan.groups()[g], drawn);
                    done.release();
                });
            }
            done.release();
        });
    }
    done.acquire(int(plan.runs().size() + plan.groups().size()));
    return result;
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
        object->setPaintedByScene(!composing);
        if (composing)
            resting.push_back(object);
    }
    if (resting.empty() && picture_->layerObjects().empty())
        return;
    // Objects entering or leaving the layer may have been painted anywhere on the view.
    update();
    picture_->setLayerObjects(std::move(resting));
}
