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
    if (suppressed_ || picture().isNull())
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
    // The level whose scale lies in (detail, 2 × detail]: drawn reduced by at most half.
    const int n = std::max(0, int(std::floor(std::log2(1 / detail))));
    const QImage& image = level(n);
    const qreal sx = qreal(image.width()) / picture().width();
    const qreal sy = qreal(image.height()) / picture().height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx,
                        exposed.height() * sy);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(exposed, image, source);
}
