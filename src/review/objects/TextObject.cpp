/*
 * Shows editable text in a box by giving the text to a child item, which draws itself over the
 * background and border painted here. Every change of the document runs fitText, which makes the
 * box taller when the text needs it. The font also lives in the style, so that a clone, built from
 * style, box and plain text, looks the same.
 */
#include "review/objects/TextObject.h"

#include <QGraphicsTextItem>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {
constexpr qreal padding = 2;
} // namespace

TextObject::TextObject(const ObjectStyle& style, QRectF box, const QString& text)
    : ReviewObject(style)
    , box_(box.normalized())
    , text_(new QGraphicsTextItem(this)) {
    text_->setFont(style_.font);
    text_->setDefaultTextColor(style_.textColour);
    text_->setPlainText(text);
    text_->setPos(box_.topLeft() + QPointF(padding, padding));
    // The width is kept at 1 or more: a box 3 wide would give 3 - 4 = -1, which Qt takes as no
    // wrapping at all.
    text_->setTextWidth(std::max<qreal>(1, box_.width() - 2 * padding));
    // Connected after the first text is set, hence the direct call below. With text_ as context
    // the connection ends when the child does.
    QObject::connect(text_->document(), &QTextDocument::contentsChanged, text_,
                     [this] { fitText(); });
    fitText();
}

void TextObject::setBox(QRectF box) {
    prepareGeometryChange();
    box_ = box.normalized();
    text_->setPos(box_.topLeft() + QPointF(padding, padding));
    text_->setTextWidth(std::max<qreal>(1, box_.width() - 2 * padding));
    fitText();
}

QString TextObject::text() const {
    return text_->toPlainText();
}

void TextObject::fitText() {
    const qreal needed = text_->boundingRect().height() + 2 * padding;
    // The box only grows here: text 30 high needs 34, so a box of 20 becomes 34, but deleting
    // lines does not shrink it again.
    if (needed > box_.height()) {
        prepareGeometryChange();
        box_.setHeight(needed);
    }
    update();
}

void TextObject::startEditing() {
    text_->setTextInteractionFlags(Qt::TextEditorInteraction);
    text_->setFocus(Qt::MouseFocusReason);
    QTextCursor cursor = text_->textCursor();
    cursor.movePosition(QTextCursor::End);
    text_->setTextCursor(cursor);
    update();
}

void TextObject::stopEditing() {
    QTextCursor cursor = text_->textCursor();
    cursor.clearSelection();
    // The cleared cursor must be set back, as textCursor() returns a copy; otherwise the selection
    // would stay highlighted after typing ends.
    text_->setTextCursor(cursor);
    text_->setTextInteractionFlags(Qt::NoTextInteraction);
    text_->clearFocus();
    update();
}

bool TextObject::isEditing() const {
    return text_->textInteractionFlags() & Qt::TextEditable;
}

void TextObject::setTextFont(const QFont& font) {
    // The style is updated along with the child, since clone passes only the style on.
    style_.font = font;
    text_->setFont(font);
    fitText();
}

void TextObject::fontChosen(const QFont& font) {
    if (isEditing())
        setTextFont(font);
}

std::unique_ptr<ReviewObject> TextObject::clone() const {
    return std::make_unique<TextObject>(style_, box_, text());
}

QRectF TextObject::boundingRect() const {
    const qreal m = style_.width;
    return box_.adjusted(-m, -m, m, m);
}

void TextObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (style_.textBackground)
        painter->fillRect(box_, Qt::white);
    if (style_.textBorder) {
        painter->setPen(style_.pen());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box_);
    }
    // While typing, the box shows where it is even without a border.
    if (isEditing() && !style_.textBorder) {
        // Width 0 is a cosmetic pen, one device pixel wide at any zoom.
        painter->setPen(QPen(style_.colour, 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box_);
    }
}
