/*
 * Turns a press and a release into a text box open for typing. box_ is the box while the button is
 * down and typing_ the one being edited afterwards; release hands the object from one to the
 * other. The next press or a cancel ends the typing, while forget() only drops the pointers, since
 * the objects may be gone by then.
 */
#include "review/tools/TextTool.h"

#include "review/objects/TextObject.h"
#include "review/tools/DrawingState.h"
#include "review/view/ReviewScene.h"

#include <QFontMetricsF>

void TextTool::press(QPointF at) {
    stopTyping();
    start_ = onPicture(at);
    pressed_ = true;
    box_ = nullptr;
}

void TextTool::move(QPointF at, bool buttonDown) {
    if (!pressed_ || !buttonDown)
        return;
    const QPointF to = onPicture(at);
    if (box_)
        box_->setBox(QRectF(start_, to));
    else if (to != start_)
        box_ = static_cast<TextObject*>(
            add(std::make_unique<TextObject>(context_.drawing.style, QRectF(start_, to))));
}

QSizeF TextTool::clickedSize() const {
    const auto& objects = context_.scene.objects();
    if (!objects.empty())
        return objects.back()->boundingRect().size();
    // Nothing drawn yet: a box for a line of a dozen characters.
    const qreal line = QFontMetricsF(context_.drawing.style.font).height();
    // A line height of 20 gives a box 160 wide and 30 high.
    return QSizeF(line * 8, line * 1.5);
}

void TextTool::release(QPointF at) {
    if (!pressed_)
        return;
    move(at, true);
    if (!box_)
        box_ = static_cast<TextObject*>(add(
            std::make_unique<TextObject>(context_.drawing.style, QRectF(start_, clickedSize()))));
    // There is no rest() here: the box stays the scene's shaped object until typing stops.
    typing_ = box_;
    typing_->startEditing();
    box_ = nullptr;
    pressed_ = false;
}

void TextTool::stopTyping() {
    if (typing_) {
        typing_->stopEditing();
        rest();
    }
    typing_ = nullptr;
}

void TextTool::cancel() {
    stopTyping();
    if (box_)
        withdraw();
    forget();
}

void TextTool::forget() {
    box_ = nullptr;
    typing_ = nullptr;
    pressed_ = false;
    rest();
}
