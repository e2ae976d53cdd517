#pragma once

#include "review/tools/Tool.h"

class FreehandObject;

// Draws the pointer's path while the button is down; a click without a path draws nothing.
class FreehandTool : public Tool {
public:
    using Tool::Tool;

    void press(QPointF at) override;
    void move(QPointF at, bool buttonDown) override;
    void release(QPointF at) override;
    void cancel() override;
    void forget() override;
    bool drawing() const override { return pressed_; }

private:
    QPointF last_;
    bool pressed_ = false;
    FreehandObject* path_ = nullptr;
};
