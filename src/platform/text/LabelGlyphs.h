#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointF>
#include <QString>
#include <QStringView>
#include <memory>

class QPainter;

// Label texts in one font, set from glyphs looked up once instead of shaped at every paint: a
// measurement's label changes at almost every move while it is drawn, a playing video's time at
// every tick of its clock. Each character's
// glyph, and the distance from it to the next character's (kerning included), come from Qt's own
// shaping of that character and that pair, so a label is laid out to the 1/64 pixel and painted
// to the pixel as QPainter::drawText lays out and paints it. A text with a character Qt would
// not set as one glyph of the font's own (outside Latin-1, joined into a ligature, taken from
// another font) is left to drawText.
//
// The table is shared between threads. Each caller hands in its own copy of the font, used on
// one thread at a time: a font looks up its face for the thread it is used on.
class LabelGlyphs {
public:
    // The table for font, shared by every label in an equal font while any of them lives.
    static std::shared_ptr<LabelGlyphs> of(const QFont& font);

    explicit LabelGlyphs(const QFont& font);

    // As QFontMetricsF of the font gives them.
    qreal ascent() const { return ascent_; }
    qreal lineHeight() const { return lineHeight_; }

    // One text laid out: its glyphs and their places from the start of its baseline, or, when
    // it cannot be set from the table, the text itself.
    struct Line {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QString text;    // set only when drawText sets it
        qreal width = 0; // as QFontMetricsF::horizontalAdvance gives it
    };
    Line layOut(QStringView text, const QFont& font);
    // Paints line with the start of its baseline at at, in painter's pen, as drawText(at, text)
    // paints it with font set on painter.
    static void draw(QPainter* painter, QPointF at, const Line& line, const QFont& font);

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        bool usable = false;
    };
    Glyph glyph(char16_t c, const QFont& font);
    // The distance from a's glyph to b's; NaN where the pair is not set as two glyphs.
    qreal step(char16_t a, char16_t b, const QFont& font);

    const QFont font_; // only compared: the callers' copies do the work
    qreal ascent_;
    qreal lineHeight_;
    QMutex mutex_;
    QHash<char16_t, Glyph> glyphs_;
    QHash<quint32, qreal> steps_;
};
