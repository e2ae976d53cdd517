/*
 * Builds a line in the current drawing style and later replaces both its ends; reshape's unchecked
 * cast relies on getting a LineObject.
 */
#include "review/tools/LineTool.h"

#include "review/objects/LineObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

std::unique_ptr<ReviewObject> LineTool::create(QPointF from, QPointF to) const {
    return std::make_unique<LineObject>(context_.drawing.style, QLineF(from, to));
}

void LineTool::reshape(ReviewObject* object, QPointF from, QPointF to) const {
    static_cast<LineObject*>(object)->setLine(QLineF(from, to));
}
