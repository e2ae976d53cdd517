#pragma once

#include "review/tools/Tool.h"

// A tool whose object is drawn by dragging from one point to another; a plain click draws
// nothing.
class DragTool : public Tool {
public:
    using Tool::Tool;

    void press(QPointF at) override;
    void move(QPointF at, bool buttonDown) override;
    void release(QPointF at) override;
    void cancel() override;
    void forget() override;
    bool drawing() const override { return pressed_; }

protected:
    virtual std::unique_ptr<ReviewObject> create(QPointF from, QPointF to) const = 0;
    virtual void reshape(ReviewObject* object, QPointF from, QPointF to) const = 0;

private:
    QPointF start_;
    bool pressed_ = false;
    ReviewObject* object_ = nullptr;
};
