#pragma once

#include <QPointF>
#include <memory>

class ObjectHistory;
class ReviewObject;
class ReviewScene;
struct DrawingState;

// What a tool works with: the scene it draws into, the undo list, and the template and unit of
// the next object.
struct ToolContext {
    ReviewScene& scene;
    ObjectHistory& history;
    const DrawingState& drawing;
};

// Turns the left button's press, moves and release (in picture pixels) into an object. Moves
// come also while no button is down, for tools that follow the pointer between clicks. A tool
// never paints; the objects it makes do.
class Tool {
public:
    explicit Tool(ToolContext context)
        : context_(context) {}
    virtual ~Tool() = default;

    virtual void press(QPointF at) = 0;
    virtual void move(QPointF at, bool buttonDown) = 0;
    virtual void release(QPointF at) = 0;
    // Ends what is being drawn: an object not yet complete goes, typing stops.
    virtual void cancel() {}
    // The objects were replaced (undo): any object the tool was shaping is gone.
    virtual void forget() {}
    // Whether an object is being drawn right now.
    virtual bool drawing() const { return false; }

protected:
    // The point on the picture's pixel grid: the centre of the pixel under at, inside the picture.
    QPointF onPicture(QPointF at) const;
    // Saves the state for Undo, then adds the object, which the tool shapes until rest().
    ReviewObject* add(std::unique_ptr<ReviewObject> object);
    // The object is about to change: it is drawn live until rest().
    void shape(ReviewObject* object);
    // The object being shaped is left as it stands.
    void rest();
    // Undoes the change that began the object being drawn.
    void withdraw();

    ToolContext context_;
};
