#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <optional>
#include <vector>

class ReviewObject;

// The objects at rest, drawn as part of the picture. While the view shows the picture's reduced
// copy they are drawn onto a copy of it once, so that a repaint copies one picture however many
// objects there are; the copy is made again at its next use after anything in it changed. Where
// objects reach beyond the picture, the copy holds them over the colour around it.
class ObjectLayer {
public:
    // The objects, in stacking order, in picture coordinates. Not owned.
    void setObjects(std::vector<ReviewObject*> objects);
    const std::vector<ReviewObject*>& objects() const { return objects_; }
    bool isEmpty() const { return objects_.empty(); }
    // An object of the layer looks different now, and may cover another area.
    void invalidate();
    // What the objects may cover, in picture coordinates.
    QRectF bounds() const;
    // The colour shown around the picture.
    void setSurround(QColor colour) { surround_ = colour; }

    // under with the objects drawn on it, toUnder taking picture coordinates to under's pixels;
    // the result's top left corner lies at offset in under's pixels. On a screen of more than
    // one pixel per unit (devicePixelRatio) the result has that many, so that the objects are
    // as sharp as the scene would paint them. Null when there are no objects or the result
    // would be too large to keep: the objects are then painted at each paint instead.
    const QImage* composedOver(const QImage& under, const QTransform& toUnder,
                               QPainter::RenderHints hints, qreal devicePixelRatio, QPoint& offset);
    // Paints the objects that reach into exposed (picture coordinates) onto painter, whose
    // transform takes picture coordinates to its device: wherever no layer is copied.
    void paint(QPainter* painter, const QRectF& exposed) const;

private:
    // The largest layer kept, in pixels: as large as the largest reduced picture kept.
    static constexpr qint64 MaximumPixels = 16 << 20;

    std::vector<ReviewObject*> objects_;
    // Worked out at first need after a change: many changes come before the next paint.
    mutable std::optional<QRectF> bounds_;
    QColor surround_ = Qt::black;
    QImage composed_;
    QPoint offset_;
    bool stale_ = true;
    qint64 underKey_ = 0;
    QTransform toUnder_;
    QPainter::RenderHints hints_;
    qreal devicePixelRatio_ = 1;
};
