/*
 * Keeps a copy of the picture with the objects painted on it, so that an unchanged view needs no
 * repainting of them. setObjects and invalidate mark the copy stale and drop the cached bounds;
 * composedOver hands the copy back while the picture, transform, hints and pixel ratio are those
 * it was made with, and otherwise makes it again. paint does without the copy and draws the
 * objects straight onto a painter.
 */
#include "review/view/ObjectLayer.h"

#include "review/objects/ReviewObject.h"
#include "review/view/PaintedItems.h"

#include <cstring>

void ObjectLayer::setObjects(std::vector<ReviewObject*> objects) {
    objects_ = std::move(objects);
    if (objects_.empty())
        composed_ = QImage();
    invalidate();
}

// composedOver cannot tell by itself that an object has changed: without this call it would go on
// handing out the old copy.
void ObjectLayer::invalidate() {
    stale_ = true;
    bounds_.reset();
}

QRectF ObjectLayer::bounds() const {
    if (!bounds_) {
        QRectF area;
        for (const ReviewObject* object : objects_)
            area |= object->sceneBoundingRect();
        bounds_ = area;
    }
    return *bounds_;
}

// The returned image belongs to the layer and is overwritten when the copy is next made. offset is
// its top left corner in the coordinates of under, zero or negative each way because the copy
// includes the whole picture.
const QImage* ObjectLayer::composedOver(const QImage& under, const QTransform& toUnder,
                                        QPainter::RenderHints hints, qreal devicePixelRatio,
                                        QPoint& offset) {
    offset = QPoint(0, 0);
    if (objects_.empty() || under.isNull())
        return nullptr;
    // cacheKey changes when an image's pixels do, so the pictures are told apart without reading
    // them.
    if (!stale_ && underKey_ == under.cacheKey() && toUnder_ == toUnder && hints_ == hints &&
        devicePixelRatio_ == devicePixelRatio) {
        offset = offset_;
        return &composed_;
    }
    const QImage::Format format =
        under.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = under.format() == format ? under : under.convertToFormat(format);
    // A pixel more all round: antialiased edges may reach past a bounding rectangle.
    const QRect area =
        toUnder.mapRect(bounds()).toAlignedRect().adjusted(-1, -1, 1, 1).united(source.rect());
    const QSize size = (QSizeF(area.size()) * devicePixelRatio).toSize();
    if (qint64(size.width()) * size.height() > MaximumPixels) {
        composed_ = QImage();
        return nullptr;
    }
    // The last copy's memory is reused: the layer is made again at every change of an object.
    if (composed_.size() != size || composed_.format() != format)
        composed_ = QImage(size, format);
    if (composed_.isNull() || source.isNull())
        return nullptr;
    // A painter scales by its image's own pixel ratio; since toComposed includes the ratio
    // already, it would otherwise count twice.
    composed_.setDevicePixelRatio(1);
    if (devicePixelRatio != 1) {
        // The picture enlarged as the screen would enlarge it.
        composed_.fill(surround_);
        QPainter painter(&composed_);
        painter.setRenderHints(hints);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.drawImage(-area.topLeft(), source);
    } else if (area == source.rect()) {
        std::memcpy(composed_.bits(), source.constBits(), size_t(source.sizeInBytes()));
    } else {
        composed_.fill(surround_);
        const size_t rowBytes = size_t(source.width()) * 4;
        // The area includes the picture's own rectangle, so its left and top are at most 0: with a
        // left of -3, each row is copied in 12 bytes from the start.
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(composed_.scanLine(y - area.top()) + size_t(-area.left()) * 4,
                        source.constScanLine(y), rowBytes);
    }
    {
        QPainter painter(&composed_);
        painter.setRenderHints(hints);
        // The leftmost factor applies first: into the coordinates of under, then to the area's
        // corner, then to device pixels. With a left of -3 and a ratio of 2, x = 10 in under lands
        // at 26.
        const QTransform toComposed = toUnder *
                                      QTransform::fromTranslate(-area.left(), -area.top()) *
                                      QTransform::fromScale(devicePixelRatio, devicePixelRatio);
        PaintedItems::paintObjects(painter, objects_, toComposed);
    }
    composed_.setDevicePixelRatio(devicePixelRatio);
    stale_ = false;
    // The key of under, not of source: a converted source is a new image, whose key would not
    // match on the next call.
    underKey_ = under.cacheKey();
    toUnder_ = toUnder;
    hints_ = hints;
    devicePixelRatio_ = devicePixelRatio;
    offset_ = offset = area.topLeft();
    return &composed_;
}

// exposed is both the clip, in the painter's coordinates, and compared with scene rectangles, so
// the painter must come with the scene's transform set.
void ObjectLayer::paint(QPainter* painter, const QRectF& exposed) const {
    const QTransform base = painter->worldTransform();
    painter->save();
    painter->setClipRect(exposed);
    std::vector<ReviewObject*> reaching;
    for (ReviewObject* object : objects_)
        if (object->sceneBoundingRect().intersects(exposed))
            reaching.push_back(object);
    PaintedItems::paintObjects(*painter, reaching, base);
    painter->restore();
}
