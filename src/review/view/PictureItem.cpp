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

QRectF PictureItem::boundingRect() const {
    return QRectF(QPointF(0, 0), QSizeF(picture().size()));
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
    const QRectF exposed = option->exposedRect.intersected(boundingRect());
    if (exposed.isEmpty())
        return;
    if (detail >= 1) {
        // Each picture pixel a sharp block: what a user zooming in wants to see.
        const QRect source = exposed.toAlignedRect();
        painter->drawImage(QRectF(source), picture(), source);
        return;
    }
    // The level whose scale lies in (detail, 2 × detail]: reduced by at most half from there.
    const int n = std::max(0, int(std::floor(std::log2(1 / detail))));
    const QImage& image = level(n);
    const QTransform world = painter->worldTransform();
    const QSize target = (QSizeF(picture().size()) * detail).toSize();
    if (world.type() <= QTransform::TxScale &&
        qint64(target.width()) * target.height() <= MaximumShownPixels) {
        // Reduced once per zoom to the size on screen, then copied pixel for pixel at each paint:
        // no per-paint scaling.
        if (shown_.size() != target)
            shown_ = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QPoint origin = world.map(QPointF(0, 0)).toPoint();
        const QRect source =
            world.mapRect(exposed).toAlignedRect().translated(-origin).intersected(shown_.rect());
        painter->save();
        painter->resetTransform();
        painter->drawImage(origin + source.topLeft(), shown_, source);
        painter->restore();
        return;
    }
    const qreal sx = qreal(image.width()) / picture().width();
    const qreal sy = qreal(image.height()) / picture().height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx,
                        exposed.height() * sy);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(exposed, image, source);
}
