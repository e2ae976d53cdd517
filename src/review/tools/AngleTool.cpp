/*
 * Builds an angle in two stages: a drag sets the first end and the vertex, then a click sets the
 * second end. waitingForSecond_ tells the stages apart, and angle_ stays set between them, so
 * drawing() holds while no button is down.
 */
#include "review/tools/AngleTool.h"

#include "review/objects/AngleObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

void AngleTool::press(QPointF at) {
    pressed_ = true;
    if (waitingForSecond_) {
        angle_->setSecond(onPicture(at));
        return;
    }
    start_ = onPicture(at);
}

void AngleTool::move(QPointF at, bool buttonDown) {
    const QPointF to = onPicture(at);
    // Tested before the button, because the second end follows the pointer with no button held.
    if (waitingForSecond_) {
        angle_->setSecond(to);
        return;
    }
    if (!pressed_ || !buttonDown)
        return;
    if (angle_)
        angle_->setVertex(to);
    else if (to != start_)
        angle_ = static_cast<AngleObject*>(add(std::make_unique<AngleObject>(
            context_.drawing.style, context_.scene.labelPixels(), start_, to, to)));
}

void AngleTool::release(QPointF at) {
    if (!pressed_)
        return;
    pressed_ = false;
    if (waitingForSecond_) {
        // The click that places the second end completes the angle.
        angle_->setSecond(onPicture(at));
        angle_ = nullptr;
        waitingForSecond_ = false;
        rest();
        return;
    }
    move(at, true);
    if (!angle_)
        return;
    // Dragged back to the first end, the first segment has no length, so the angle is dropped
    // instead of waiting for a second end.
    if (angle_->vertex() == angle_->first()) {
        withdraw();
        forget();
        return;
    }
    waitingForSecond_ = true;
}

void AngleTool::cancel() {
    if (angle_)
        withdraw();
    forget();
}

void AngleTool::forget() {
    angle_ = nullptr;
    pressed_ = false;
    waitingForSecond_ = false;
    rest();
}
