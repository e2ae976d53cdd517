#include "review/objects/ReviewObject.h"

namespace {

void setHasContents(QGraphicsItem* item, bool contents) {
    item->setFlag(QGraphicsItem::ItemHasNoContents, !contents);
    for (QGraphicsItem* child : item->childItems())
        setHasContents(child, contents);
}

} // namespace

void ReviewObject::setPaintedByScene(bool painted) {
    paintedByScene_ = painted;
    // An object the scene paints keeps its picture for repaints; one it does not needs none, and
    // then changes without any work on a cache. Setting a cache mode again drops the picture.
    const CacheMode cache = painted ? DeviceCoordinateCache : NoCache;
    if (cacheMode() != cache)
        setCacheMode(cache);
    setHasContents(this, painted);
}
