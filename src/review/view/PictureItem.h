#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <vector>

// The photo under the objects: one item at the scene's origin, one scene unit a picture pixel.
// Below 100 % it draws from a halved copy (built on first need), so a reduced view is smooth
// without scaling the whole picture at every paint; at 100 % and above it shows the pixels.
class PictureItem : public QGraphicsItem {
public:
    // Lower than any object's.
    static constexpr qreal Z = -1;

    explicit PictureItem(QImage picture = QImage());

    const QImage& picture() const { return levels_.front(); }
    void setPicture(QImage picture);

    // While suppressed the item paints nothing (the scene renders the objects alone).
    void setSuppressed(bool suppressed) { suppressed_ = suppressed; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // levels_[n] is the picture at 1 / 2^n of its size; level 0 is the picture itself.
    const QImage& level(int n);

    std::vector<QImage> levels_;
    bool suppressed_ = false;
};
