#include "player/PositionLabel.h"

#include "platform/text/LabelGlyphs.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

PositionLabel::PositionLabel(QWidget* parent)
    : QLabel(parent) {}

// What QLabel sets as one plain line in its contents, without indent, mnemonic or selection.
bool PositionLabel::setFromGlyphs(const QString& text) const {
    const bool plain = textFormat() == Qt::PlainText ||
                       (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    const Qt::TextInteractionFlags selecting =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return plain && isEnabled() && !text.isEmpty() && !text.contains(QLatin1Char('\n')) &&
           !text.front().isSpace() && !text.back().isSpace() && !wordWrap() && !buddy() &&
           pixmap().isNull() && !movie() &&
           (indent() == 0 || (indent() < 0 && frameWidth() == 0)) &&
           !(textInteractionFlags() & selecting);
}

void PositionLabel::paintEvent(QPaintEvent* event) {
    const QString shown = text();
    if (!setFromGlyphs(shown)) {
        QLabel::paintEvent(event);
        return;
    }
    const QFont font = this->font();
    if (!glyphs_ || glyphFont_ != font) {
        glyphs_ = LabelGlyphs::of(font);
        glyphFont_ = font;
    }
    const LabelGlyphs::Line line = glyphs_->layOut(shown, font);
    if (!line.text.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }

    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRect box = contentsRect().adjusted(m, m, -m, -m);
    // Placed as QPainter::drawText(rect, flags, text) places one line in box.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal x = box.x();
    if (align & Qt::AlignRight)
        x += box.width() - line.width;
    else if (align & Qt::AlignHCenter)
        x += (box.width() - line.width) / 2;
    qreal y = box.y();
    if (align & Qt::AlignBottom)
        y += box.height() - glyphs_->lineHeight();
    else if (align & Qt::AlignVCenter)
        y += (box.height() - glyphs_->lineHeight()) / 2;
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    LabelGlyphs::draw(&painter, QPointF(x, y + glyphs_->ascent()), line, font);
}
