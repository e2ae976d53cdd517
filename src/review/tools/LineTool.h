#pragma once

#include "review/tools/DragTool.h"

// Draws a straight line from the press to the release.
class LineTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    std::unique_ptr<ReviewObject> create(QPointF from, QPointF to) const override;
    void reshape(ReviewObject* object, QPointF from, QPointF to) const override;
};
