#include "review/view/PictureItem.h"

#include "review/view/HalfScale.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

PictureItem::PictureItem(QImage picture) {
    levels_.push_back(std::move(picture));
    setZValue(Z);
    setFlag(ItemUsesExtendedStyleOption);
    // The picture is opaque; nothing underneath needs painting first.
    setCacheMode(NoCache);
}

void PictureItem::setPicture(QImage picture) {
    prepareGeometryChange();
    levels_.clear();
    levels_.push_back(std::move(picture));
    shown_ = QImage();
    update();
}

void PictureItem::setLayerObjects(std::vector<ReviewObject*> objects) {
    prepareGeometryChange();
    layer_.setObjects(std::move(objects));
    update();
}

void PictureItem::layerChanged() {
    if (layer_.isEmpty())
        return;
    prepareGeometryChange();
    layer_.invalidate();
    update();
}

QRectF PictureItem::boundingRect() const {
    return layer_.isEmpty() ? pictureRect() : pictureRect() | layer_.bounds();
}

bool PictureItem::reducedAt(qreal scale) const {
    if (picture().isNull() || scale >= 1)
        return false;
    const QSize target = (QSizeF(picture().size()) * scale).toSize();
    return qint64(target.width()) * target.height() <= MaximumShownPixels;
}

const QImage& PictureItem::level(int n) {
    while (int(levels_.size()) <= n) {
        QImage half = halfScale(levels_.back());
        if (half.isNull() || half.size() == levels_.back().size())
            return levels_.back();
        levels_.push_back(std::move(half));
    }
    return levels_[n];
}

void PictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (picture().isNull())
        return;
    const qreal detail = option->levelOfDetailFromTransform(painter->worldTransform());
    // The item reaches beyond the picture where objects of the layer do.
    const QRectF exposed = option->exposedRect.intersected(pictureRect());
    if (detail >= 1) {
        // Each picture pixel a sharp block: what a user zooming in wants to see.
        if (!exposed.isEmpty()) {
            const QRect source = exposed.toAlignedRect();
            painter->drawImage(QRectF(source), picture(), source);
        }
        layer_.paint(painter, option->exposedRect);
        return;
    }
    // The level whose scale lies in (detail, 2 × detail]: reduced by at most half from there.
    const int n = std::max(0, int(std::floor(std::log2(1 / detail))));
    const QImage& image = level(n);
    const QTransform world = painter->worldTransform();
    if (world.type() <= QTransform::TxScale && reducedAt(detail)) {
        // Reduced once per zoom to the size on screen, then copied pixel for pixel at each paint:
        // no per-paint scaling. The objects at rest are drawn onto a copy of it once.
        const QSize target = (QSizeF(picture().size()) * detail).toSize();
        if (shown_.size() != target)
            shown_ = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QPoint origin = world.map(QPointF(0, 0)).toPoint();
        QPoint offset;
        const QImage* composed = layer_.composedOver(
            shown_, world * QTransform::fromTranslate(-origin.x(), -origin.y()),
            painter->renderHints(), painter->device()->devicePixelRatio(), offset);
        const QImage& shown = composed ? *composed : shown_;
        const QPoint corner = origin + offset;
        const qreal ratio = shown.devicePixelRatio();
        const QRect area = world.mapRect(option->exposedRect)
                               .toAlignedRect()
                               .translated(-corner)
                               .intersected(QRect(QPoint(0, 0), shown.size() / ratio));
        painter->save();
        painter->resetTransform();
        painter->drawImage(corner + area.topLeft(), shown,
                           QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
        painter->restore();
        if (!composed)
            layer_.paint(painter, option->exposedRect);
        return;
    }
    if (!exposed.isEmpty()) {
        const qreal sx = qreal(image.width()) / picture().width();
        const qreal sy = qreal(image.height()) / picture().height();
        const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx,
                            exposed.height() * sy);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(exposed, image, source);
        painter->restore();
    }
    layer_.paint(painter, option->exposedRect);
}
