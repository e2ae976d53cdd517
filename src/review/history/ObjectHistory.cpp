#include "review/history/ObjectHistory.h"

#include "review/history/SavedStateCommand.h"
#include "review/view/ReviewScene.h"

ObjectHistory::ObjectHistory(ReviewScene& scene)
    : scene_(scene) {
    // The limit holds only when set on an empty stack.
    stack_.setUndoLimit(Limit);
}

void ObjectHistory::saveState() {
    stack_.push(new SavedStateCommand(scene_, scene_.state()));
}

void ObjectHistory::undo() {
    if (stack_.canUndo())
        stack_.undo();
}

void ObjectHistory::clear() {
    stack_.clear();
}
