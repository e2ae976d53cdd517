/*
 * Makes a circle from its centre and a point on its edge; reshape passes on only the edge, since
 * the centre stays where create put it.
 */
#include "review/tools/RadiusCircleTool.h"

#include "review/objects/RadiusCircleObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

std::unique_ptr<ReviewObject> RadiusCircleTool::create(QPointF from, QPointF to) const {
    return std::make_unique<RadiusCircleObject>(context_.drawing.style, context_.drawing.unit,
                                                context_.scene.labelPixels(), from, to);
}

void RadiusCircleTool::reshape(ReviewObject* object, QPointF, QPointF to) const {
    static_cast<RadiusCircleObject*>(object)->setEdge(to);
}
