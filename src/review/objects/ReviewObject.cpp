#include "review/objects/ReviewObject.h"

namespace {

void setHasContents(QGraphicsItem* item, bool contents) {
    item->setFlag(QGraphicsItem::ItemHasNoContents, !contents);
    for (QGraphicsItem* child : item->childItems())
        setHasContents(child, contents);
}

} // namespace

void ReviewObject::setPaintedByScene(bool painted, bool shaped) {
    paintedByScene_ = painted;
    // An object the scene paints at rest keeps its picture for repaints. One being shaped changes
    // at every move: a picture of it would be made anew each time only to be copied once. One the
    // scene does not paint needs none. Setting a cache mode again drops the picture.
    const CacheMode cache = painted && !shaped ? DeviceCoordinateCache : NoCache;
    if (cacheMode() != cache)
        setCacheMode(cache);
    setHasContents(this, painted);
}
