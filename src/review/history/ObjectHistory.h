#pragma once

#include <QUndoStack>

class ReviewScene;

// The undo list of the objects: before each change the state of all objects is saved; Undo
// restores the newest saved state and drops it. At most Limit states are kept (the oldest goes
// first). There is no redo.
class ObjectHistory {
public:
    static constexpr int Limit = 20;

    explicit ObjectHistory(ReviewScene& scene);

    // Call right before the objects change.
    void saveState();
    // Steps back one change; nothing when no state is saved.
    void undo();
    // Forgets every saved state.
    void clear();
    // How many steps Undo can go back.
    int savedStates() const { return stack_.index(); }

    const QUndoStack& stack() const { return stack_; }

private:
    ReviewScene& scene_;
    QUndoStack stack_;
};
