/*
 * Supplies the circle for a drag, made with the drawing's style and unit and the scene's label
 * size; reshape moves only the end, as the start stays put.
 */
#include "review/tools/DiameterCircleTool.h"

#include "review/objects/DiameterCircleObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

std::unique_ptr<ReviewObject> DiameterCircleTool::create(QPointF from, QPointF to) const {
    return std::make_unique<DiameterCircleObject>(context_.drawing.style, context_.drawing.unit,
                                                  context_.scene.labelPixels(), from, to);
}

void DiameterCircleTool::reshape(ReviewObject* object, QPointF, QPointF to) const {
    static_cast<DiameterCircleObject*>(object)->setEnd(to);
}
