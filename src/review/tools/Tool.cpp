/*
 * Holds the steps the tools share: snapping points to pixel centres, and pairing each added object
 * with a saved undo state.
 */
#include "review/tools/Tool.h"

#include "review/history/ObjectHistory.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

#include <cmath>

QPointF Tool::onPicture(QPointF at) const {
    const QRectF area = context_.scene.pictureRect();
    // In a picture 100 wide from 0, x = 42.7 gives 42.5 and x = 130 gives 99.5. The max keeps
    // clamp's limits in order when the picture is empty.
    const qreal x =
        std::clamp(std::floor(at.x()), area.left(), std::max(area.left(), area.right() - 1));
    const qreal y =
        std::clamp(std::floor(at.y()), area.top(), std::max(area.top(), area.bottom() - 1));
    return QPointF(x + 0.5, y + 0.5);
}

ReviewObject* Tool::add(std::unique_ptr<ReviewObject> object) {
    // Saved before adding, so that withdraw() can take the object out by undoing.
    context_.history.saveState();
    ReviewObject* added = context_.scene.addObject(std::move(object));
    shape(added);
    return added;
}

void Tool::shape(ReviewObject* object) {
    context_.scene.setShaping(object);
}

void Tool::rest() {
    context_.scene.setShaping(nullptr);
}

void Tool::withdraw() {
    context_.history.undo();
}
