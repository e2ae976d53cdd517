#pragma once

#include "review/tools/DragTool.h"

// Draws a circle whose diameter runs from the press point to the release point.
class DiameterCircleTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    std::unique_ptr<ReviewObject> create(QPointF from, QPointF to) const override;
    void reshape(ReviewObject* object, QPointF from, QPointF to) const override;
};
