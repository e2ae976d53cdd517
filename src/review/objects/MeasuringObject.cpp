#include "review/objects/MeasuringObject.h"

#include "platform/text/LabelGlyphs.h"

#include <QPainter>
#include <QVarLengthArray>

MeasuringObject::MeasuringObject(const ObjectStyle& style, int unit, qreal labelPixels)
    : ReviewObject(style)
    , unit_(unit)
    , labelPixels_(labelPixels)
    , reading_(MeasureUnits::readingFor(unit, std::nullopt)) {
    labelFont_.setPixelSize(std::max(1, qRound(labelPixels_)));
}

void MeasuringObject::relabel(const MeasureUnits::Scales& scales) {
    reading_ = MeasureUnits::readingFor(unit_, scales);
    readingChanged();
    fitLabels();
    // At rest in the picture's layer it is drawn again with the whole layer; no repaint of its own.
    if (paintedByScene())
        update();
}

void MeasuringObject::copyReadingTo(MeasuringObject& other) const {
    other.reading_ = reading_;
    other.roomCharacters_ = roomCharacters_;
    other.labelGlyphs_ = labelGlyphs_;
}

QString MeasuringObject::lengthText(double pixels) const {
    return MeasureUnits::labelNumber(length(pixels)) + u' ' +
           MeasureUnits::labelName(reading_.unit);
}

int MeasuringObject::lengthTextLength(double pixels) const {
    return MeasureUnits::labelNumberLength(length(pixels)) + 1 +
           MeasureUnits::labelNameLength(reading_.unit);
}

void MeasuringObject::fitLabels() {
    const int longest = longestLabel();
    if (longest <= roomCharacters_)
        return;
    prepareGeometryChange();
    roomCharacters_ = longest + 4;
}

QRectF MeasuringObject::labelRect(QPointF at, int lines) const {
    const qreal h = labelPixels_ * 1.3 * lines;
    // Digits, blanks and unit letters average well under 0.6 em.
    const qreal w = labelPixels_ * 0.6 * roomCharacters_;
    return QRectF(at.x() - w / 2, at.y() - h / 2, w, h).adjusted(-4, -4, 4, 4);
}

LabelGlyphs& MeasuringObject::labelGlyphs() const {
    if (!labelGlyphs_)
        labelGlyphs_ = LabelGlyphs::of(labelFont_);
    return *labelGlyphs_;
}

QRectF MeasuringObject::plateRect(QPointF at, qreal widest, qsizetype lines) const {
    const qreal h = labelGlyphs().lineHeight() * lines;
    // The plate reaches past the text by its margin on each side; the glyphs stay on it.
    const qreal margin = plateMargin();
    return QRectF(at.x() - widest / 2 - margin, at.y() - h / 2, widest + 2 * margin, h);
}

QRectF MeasuringObject::labelBox(QPointF at, const QStringList& lines) const {
    LabelGlyphs& glyphs = labelGlyphs();
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, glyphs.layOut(line, labelFont_).width);
    return plateRect(at, widest, lines.size());
}

void MeasuringObject::paintLabel(QPainter* painter, QPointF at, const QStringList& lines) const {
    LabelGlyphs& glyphs = labelGlyphs();
    const qreal lineHeight = glyphs.lineHeight();
    // Each line is laid out once, from glyphs looked up once per font, not shaped: a label is
    // painted, with a new text, at every move of the object.
    QVarLengthArray<LabelGlyphs::Line, 4> set;
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, set.emplace_back(glyphs.layOut(line, labelFont_)).width);
    // A light plate under the text keeps it legible on dark and bright specimens alike.
    const QRectF plate = plateRect(at, widest, lines.size());
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 255, 150));
    painter->drawRoundedRect(plate, plateMargin(), plateMargin());
    painter->setPen(style_.colour);
    qreal y = plate.top() + glyphs.ascent();
    for (const LabelGlyphs::Line& line : set) {
        LabelGlyphs::draw(painter, QPointF(at.x() - line.width / 2, y), line, labelFont_);
        y += lineHeight;
    }
}
