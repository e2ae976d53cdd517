#pragma once

#include "review/view/ObjectLayer.h"

#include <QGraphicsItem>
#include <QImage>
#include <vector>

// The photo under the objects: one item at the scene's origin, one scene unit a picture pixel.
// Below 100 % it shows a copy reduced once per zoom (from halved copies built on first need), so
// a reduced view is smooth without scaling the picture at every paint; at 100 % and above it
// shows the pixels. The objects at rest are drawn with it: into a copy of the reduced picture
// while it shows one, over the pixels otherwise; the item then also covers what they cover.
class PictureItem : public QGraphicsItem {
public:
    // Lower than any object's.
    static constexpr qreal Z = -1;

    explicit PictureItem(QImage picture = QImage());

    const QImage& picture() const { return levels_.front(); }
    void setPicture(QImage picture);
    // The picture's own area.
    QRectF pictureRect() const { return QRectF(QPointF(0, 0), QSizeF(picture().size())); }
    // The objects drawn as part of the picture, in stacking order. Not owned.
    void setLayerObjects(std::vector<ReviewObject*> objects);
    const std::vector<ReviewObject*>& layerObjects() const { return layer_.objects(); }
    // An object of the layer looks different now.
    void layerChanged();
    // The colour shown around the picture, under objects that reach beyond it.
    void setSurround(QColor colour) { layer_.setSurround(colour); }
    // Whether, shown at scale (1: one picture pixel to one screen pixel) without rotation, the
    // picture is drawn from a copy reduced to that scale.
    bool reducedAt(qreal scale) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // levels_[n] is the picture at 1 / 2^n of its size; level 0 is the picture itself.
    const QImage& level(int n);

    // The largest reduced copy kept for the zoom on show; beyond it each paint scales.
    static constexpr qint64 MaximumShownPixels = 16 << 20;

    std::vector<QImage> levels_;
    QImage shown_; // the picture at the zoom on show
    ObjectLayer layer_;
};
