#pragma once

#include "review/tools/DragTool.h"

// Draws a ruler from the press to the release.
class RulerTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    std::unique_ptr<ReviewObject> create(QPointF from, QPointF to) const override;
    void reshape(ReviewObject* object, QPointF from, QPointF to) const override;
};
