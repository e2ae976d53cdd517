/*
 * Moves the scene between two stored states, reading the present one before it is replaced.
 */
#include "review/history/SavedStateCommand.h"

#include "review/objects/ReviewObject.h"

SavedStateCommand::SavedStateCommand(ReviewScene& scene, ReviewScene::ObjectState before)
    : scene_(scene)
    , before_(std::move(before)) {}

void SavedStateCommand::undo() {
    after_ = scene_.state();
    scene_.restore(before_);
}

void SavedStateCommand::redo() {
    // QUndoStack::push calls redo at once; that first call must not restore after_, which is still
    // empty.
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    scene_.restore(after_);
    after_.clear();
}
