#pragma once

#include "review/tools/Tool.h"

class AngleObject;

// Draws an angle: press at the first end, drag to the vertex and release, then click the
// second end; in between the second segment follows the pointer.
class AngleTool : public Tool {
public:
    using Tool::Tool;

    void press(QPointF at) override;
    void move(QPointF at, bool buttonDown) override;
    void release(QPointF at) override;
    void cancel() override;
    void forget() override;
    bool drawing() const override { return pressed_ || angle_; }

private:
    QPointF start_;
    bool pressed_ = false;
    bool waitingForSecond_ = false;
    AngleObject* angle_ = nullptr;
};
