#pragma once

#include "review/tools/Tool.h"

class MultiRulerObject;

// Draws a chain of rulers: a drag draws the first ruler of a new chain, and each plain click
// after it adds a ruler from the chain's end to the click.
class MultiRulerTool : public Tool {
public:
    using Tool::Tool;

    void press(QPointF at) override;
    void move(QPointF at, bool buttonDown) override;
    void release(QPointF at) override;
    void cancel() override;
    void forget() override;
    bool drawing() const override { return pressed_; }

private:
    QPointF start_;
    bool pressed_ = false;
    bool dragging_ = false;
    MultiRulerObject* chain_ = nullptr;
};
