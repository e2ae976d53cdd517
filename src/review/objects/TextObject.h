#pragma once

#include "review/objects/ReviewObject.h"

class QGraphicsTextItem;

// A text box: text in the style's font and pen colour, wrapped to the box's width, optionally on
// a white background and inside a border. The box grows downwards to hold its text.
class TextObject : public ReviewObject {
public:
    TextObject(const ObjectStyle& style, QRectF box, const QString& text = QString());

    QRectF box() const { return box_; }
    void setBox(QRectF box);
    QString text() const;

    // Typing goes into the box until editing stops.
    void startEditing();
    void stopEditing();
    bool isEditing() const;
    // The font of the box's text from now on, also while it is typed.
    void setTextFont(const QFont& font);

    void fontChosen(const QFont& font) override;
    void finishEditing() override { stopEditing(); }

    std::unique_ptr<ReviewObject> clone() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    void fitText();

    QRectF box_;
    QGraphicsTextItem* text_;
};
