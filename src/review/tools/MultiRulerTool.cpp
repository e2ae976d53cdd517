/*
 * Tells a drag from a click by whether the pointer reached another pixel while the button was
 * down. A drag adds a two-point chain and moves its last point; a click appends a point to the
 * chain left from before. chain_ outlives the release for that, so forget() has to clear it when
 * the objects are replaced.
 */
#include "review/tools/MultiRulerTool.h"

#include "review/history/ObjectHistory.h"
#include "review/objects/MultiRulerObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

void MultiRulerTool::press(QPointF at) {
    start_ = onPicture(at);
    pressed_ = true;
    dragging_ = false;
}

void MultiRulerTool::move(QPointF at, bool buttonDown) {
    if (!pressed_ || !buttonDown)
        return;
    const QPointF to = onPicture(at);
    if (dragging_) {
        chain_->setLastPoint(to);
    } else if (to != start_) {
        // A drag begins a new chain.
        QPolygonF points;
        points << start_ << to;
        chain_ = static_cast<MultiRulerObject*>(add(std::make_unique<MultiRulerObject>(
            context_.drawing.style, context_.drawing.unit, context_.scene.labelPixels(), points)));
        dragging_ = true;
    }
}

void MultiRulerTool::release(QPointF at) {
    if (!pressed_)
        return;
    move(at, true);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        // Dragged back onto its starting pixel, the ruler has no length, so adding it is undone.
        if (chain_->points().size() == 2 && chain_->points().first() == chain_->points().last()) {
            withdraw();
            chain_ = nullptr;
        }
        rest();
        return;
    }
    if (!chain_ || onPicture(at) == chain_->points().last())
        return;
    // Saved before the change, so that each clicked ruler is an undo step of its own.
    context_.history.saveState();
    // The chain, at rest between clicks, is shaped for the one change.
    shape(chain_);
    chain_->addPoint(onPicture(at));
    rest();
}

void MultiRulerTool::cancel() {
    if (dragging_)
        withdraw();
    forget();
}

void MultiRulerTool::forget() {
    chain_ = nullptr;
    pressed_ = false;
    dragging_ = false;
    rest();
}
