#pragma once

#include "review/tools/Tool.h"

#include <QSizeF>

class TextObject;

// Places a text box and opens it for typing: dragged, the box spans the drag; clicked, it has
// the size of the object drawn last, with its corner at the click.
class TextTool : public Tool {
public:
    using Tool::Tool;

    void press(QPointF at) override;
    void move(QPointF at, bool buttonDown) override;
    void release(QPointF at) override;
    void cancel() override;
    void forget() override;
    bool drawing() const override { return pressed_; }

private:
    QSizeF clickedSize() const;
    void stopTyping();

    QPointF start_;
    bool pressed_ = false;
    TextObject* box_ = nullptr;
    TextObject* typing_ = nullptr;
};
