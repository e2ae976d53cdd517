#pragma once

#include <QRectF>
#include <QTransform>
#include <vector>

class QGraphicsItem;
class QPainter;
class ReviewObject;

// An object's items as a painter outside any view paints them: the object and its visible
// children in painting order, each with its transform to the scene and its bounds, worked out
// before the painting, so that painting asks an item nothing but to paint (and may run on another
// thread than the one that asked).
namespace PaintedItems {

struct Item {
    QGraphicsItem* item;
    QTransform transform; // to the scene
    QRectF bounds;        // the item's own
};

// Adds item and its visible children to items; returns the scene area they cover.
QRectF collect(QGraphicsItem* item, std::vector<Item>& items);
// Paints items onto painter, base taking scene coordinates to its device.
void paint(QPainter& painter, const std::vector<Item>& items, const QTransform& base = {});
// Collects objects' items and paints them, in the order given, base as for paint.
void paintObjects(QPainter& painter, const std::vector<ReviewObject*>& objects,
                  const QTransform& base = {});

} // namespace PaintedItems
