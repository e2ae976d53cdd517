/*
 * Supplies the box for a drag: create makes it from the two corners, and reshape replaces both
 * corners as the pointer moves.
 */
#include "review/tools/BoxTool.h"

#include "review/objects/BoxObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

std::unique_ptr<ReviewObject> BoxTool::create(QPointF from, QPointF to) const {
    return std::make_unique<BoxObject>(context_.drawing.style, QRectF(from, to));
}

void BoxTool::reshape(ReviewObject* object, QPointF from, QPointF to) const {
    static_cast<BoxObject*>(object)->setBox(QRectF(from, to));
}
