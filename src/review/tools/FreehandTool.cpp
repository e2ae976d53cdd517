/*
 * Grows one object while the button is held: the first move to another pixel adds it with two
 * points, and later ones append to it.
 */
#include "review/tools/FreehandTool.h"

#include "review/objects/FreehandObject.h"
#include "review/tools/DrawingState.h"

void FreehandTool::press(QPointF at) {
    last_ = onPicture(at);
    pressed_ = true;
    path_ = nullptr;
}

void FreehandTool::move(QPointF at, bool buttonDown) {
    if (!pressed_ || !buttonDown)
        return;
    const QPointF to = onPicture(at);
    if (to == last_)
        return;
    if (path_) {
        path_->addPoint(to);
    } else {
        QPolygonF points;
        points << last_ << to;
        path_ = static_cast<FreehandObject*>(
            add(std::make_unique<FreehandObject>(context_.drawing.style, points)));
    }
    last_ = to;
}

void FreehandTool::release(QPointF at) {
    // Takes in the release point first; after a cancel pressed_ is false, so this does nothing.
    move(at, pressed_);
    forget();
}

void FreehandTool::cancel() {
    if (path_)
        withdraw();
    forget();
}

void FreehandTool::forget() {
    path_ = nullptr;
    pressed_ = false;
    rest();
}
