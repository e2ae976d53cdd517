/*
 * Builds a ruler with the style, unit and label size in force at its creation; reshape passes on
 * only the new line.
 */
#include "review/tools/RulerTool.h"

#include "review/objects/RulerObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

std::unique_ptr<ReviewObject> RulerTool::create(QPointF from, QPointF to) const {
    return std::make_unique<RulerObject>(context_.drawing.style, context_.drawing.unit,
                                         context_.scene.labelPixels(), QLineF(from, to));
}

void RulerTool::reshape(ReviewObject* object, QPointF from, QPointF to) const {
    static_cast<RulerObject*>(object)->setLine(QLineF(from, to));
}
