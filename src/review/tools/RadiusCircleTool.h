#pragma once

#include "review/tools/DragTool.h"

// Draws a circle around the press point whose edge passes through the release point.
class RadiusCircleTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    std::unique_ptr<ReviewObject> create(QPointF from, QPointF to) const override;
    void reshape(ReviewObject* object, QPointF from, QPointF to) const override;
};
