/*
 * Turns an item tree into a flat list, each parent ahead of its children, and paints from the
 * stored transforms and bounds, so that later entries cover earlier ones.
 */
#include "review/view/PaintedItems.h"

#include "review/objects/ReviewObject.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace PaintedItems {

QRectF collect(QGraphicsItem* item, std::vector<Item>& items) {
    if (!item->isVisible())
        return {};
    const Item& painted =
        items.emplace_back(Item{item, item->sceneTransform(), item->boundingRect()});
    // Mapped before the children are collected: their emplace_back may reallocate items and leave
    // painted dangling.
    QRectF area = painted.transform.mapRect(painted.bounds);
    for (QGraphicsItem* child : item->childItems())
        area |= collect(child, items);
    return area;
}

void paint(QPainter& painter, const std::vector<Item>& items, const QTransform& base) {
    for (const Item& painted : items) {
        QStyleOptionGraphicsItem option;
        option.exposedRect = painted.bounds;
        painter.save();
        // The left factor applies first: item to scene, then scene to device. setTransform
        // replaces whatever transform the painter had.
        painter.setTransform(painted.transform * base);
        painted.item->paint(&painter, &option, nullptr);
        painter.restore();
    }
}

void paintObjects(QPainter& painter, const std::vector<ReviewObject*>& objects,
                  const QTransform& base) {
    std::vector<Item> items;
    for (ReviewObject* object : objects)
        collect(object, items);
    paint(painter, items, base);
}

} // namespace PaintedItems
