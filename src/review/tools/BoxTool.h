#pragma once

#include "review/tools/DragTool.h"

// Draws a rectangle between the press and the release.
class BoxTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    std::unique_ptr<ReviewObject> create(QPointF from, QPointF to) const override;
    void reshape(ReviewObject* object, QPointF from, QPointF to) const override;
};
