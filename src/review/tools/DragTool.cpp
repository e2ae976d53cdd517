/*
 * Turns press, move and release into one object, created by the first move that leaves the start
 * and reshaped by later ones. Subclasses supply only create and reshape.
 */
#include "review/tools/DragTool.h"

#include "review/objects/ReviewObject.h"

void DragTool::press(QPointF at) {
    start_ = onPicture(at);
    pressed_ = true;
    object_ = nullptr;
}

void DragTool::move(QPointF at, bool buttonDown) {
    if (!pressed_ || !buttonDown)
        return;
    const QPointF to = onPicture(at);
    if (object_)
        reshape(object_, start_, to);
    else if (to != start_)
        object_ = add(create(start_, to));
}

void DragTool::release(QPointF at) {
    if (!pressed_)
        return;
    // Applies the release position while pressed_ is still set, since move ignores calls without
    // it.
    move(at, true);
    pressed_ = false;
    // Dragged back to where it began: no object after all.
    if (object_ && onPicture(at) == start_)
        withdraw();
    object_ = nullptr;
    rest();
}

void DragTool::cancel() {
    if (object_)
        withdraw();
    forget();
}

void DragTool::forget() {
    object_ = nullptr;
    pressed_ = false;
    rest();
}
