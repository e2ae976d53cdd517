#pragma once

#include "review/view/ReviewScene.h"

#include <QUndoCommand>

// One entry of the undo list: the objects as they stood before a change. Undoing puts them
// back; the state it replaces is kept, so that the step could be made again. The command holds
// copies only, never an item of the scene, so the stack may delete it at any time.
class SavedStateCommand : public QUndoCommand {
public:
    SavedStateCommand(ReviewScene& scene, ReviewScene::ObjectState before);

    void undo() override;
    // The change itself has been made by the time the command is pushed.
    void redo() override;

private:
    ReviewScene& scene_;
    ReviewScene::ObjectState before_;
    ReviewScene::ObjectState after_;
    bool pushed_ = false;
};
