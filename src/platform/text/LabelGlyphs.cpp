#include "platform/text/LabelGlyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <limits>
#include <map>

namespace {

// Qt's own layout of text in font, on one line.
QList<QGlyphRun> shaped(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1 << 20);
    layout.endLayout();
    return layout.glyphRuns();
}

// The glyphs of runs, when there is one run set in font's own face; else none.
QList<quint32> ownGlyphs(const QList<QGlyphRun>& runs, const QFont& font) {
    if (runs.size() != 1 || runs.front().rawFont() != QRawFont::fromFont(font))
        return {};
    return runs.front().glyphIndexes();
}

// Latin-1 without its control characters: what labels are written in, all of it set left to right.
bool settable(char16_t c) {
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff);
}

} // namespace

std::shared_ptr<LabelGlyphs> LabelGlyphs::of(const QFont& font) {
    static QMutex mutex;
    static std::map<QString, std::weak_ptr<LabelGlyphs>> tables;
    const QString key = font.key();
    QMutexLocker lock(&mutex);
    std::weak_ptr<LabelGlyphs>& kept = tables[key];
    std::shared_ptr<LabelGlyphs> table = kept.lock();
    if (table && table->font_ == font)
        return table;
    table = std::make_shared<LabelGlyphs>(font);
    kept = table;
    return table;
}

LabelGlyphs::LabelGlyphs(const QFont& font)
    : font_(font) {
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    lineHeight_ = metrics.height();
}

LabelGlyphs::Glyph LabelGlyphs::glyph(char16_t c, const QFont& font) {
    const auto found = glyphs_.constFind(c);
    if (found != glyphs_.cend())
        return *found;
    Glyph made;
    if (settable(c)) {
        const QString text(QChar{c});
        const QList<quint32> set = ownGlyphs(shaped(text, font), font);
        if (set.size() == 1) {
            made.index = set.front();
            made.advance = QFontMetricsF(font).horizontalAdvance(text);
            made.usable = true;
        }
    }
    glyphs_.insert(c, made);
    return made;
}

qreal LabelGlyphs::step(char16_t a, char16_t b, const QFont& font) {
    const quint32 key = quint32(a) << 16 | b;
    const auto found = steps_.constFind(key);
    if (found != steps_.cend())
        return *found;
    qreal distance = std::numeric_limits<qreal>::quiet_NaN();
    const QChar pair[2] = {QChar{a}, QChar{b}};
    const QList<QGlyphRun> runs = shaped(QString(pair, 2), font);
    const QList<quint32> set = ownGlyphs(runs, font);
    // Two glyphs, each the character's own: no ligature, nothing in between.
    if (set.size() == 2 && set[0] == glyph(a, font).index && set[1] == glyph(b, font).index) {
        const QList<QPointF> places = runs.front().positions();
        distance = places[1].x() - places[0].x();
    }
    steps_.insert(key, distance);
    return distance;
}

LabelGlyphs::Line LabelGlyphs::layOut(QStringView text, const QFont& font) {
    Line line;
    {
        QMutexLocker lock(&mutex_);
        line.glyphs.reserve(text.size());
        line.positions.reserve(text.size());
        qreal x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const Glyph g = glyph(text[i].unicode(), font);
            if (!g.usable)
                break;
            line.glyphs.push_back(g.index);
            line.positions.push_back(QPointF(x, 0));
            const qreal advance = i + 1 < text.size()
                                      ? step(text[i].unicode(), text[i + 1].unicode(), font)
                                      : g.advance;
            if (std::isnan(advance))
                break;
            x += advance;
        }
        if (line.glyphs.size() == text.size()) {
            line.width = x;
            return line;
        }
    }
    line.glyphs.clear();
    line.positions.clear();
    line.text = text.toString();
    line.width = QFontMetricsF(font).horizontalAdvance(line.text);
    return line;
}

void LabelGlyphs::draw(QPainter* painter, QPointF at, const Line& line, const QFont& font) {
    if (!line.text.isEmpty()) {
        painter->setFont(font);
        painter->drawText(at, line.text);
        return;
    }
    if (line.glyphs.isEmpty())
        return;
    // drawText starts the line at x cut to a 64th of a unit, toward zero.
    const QPointF start(qreal(qint64(at.x() * 64)) / 64, at.y());
    QGlyphRun run;
    run.setRawFont(QRawFont::fromFont(font));
    run.setRawData(line.glyphs.constData(), line.positions.constData(), int(line.glyphs.size()));
    painter->drawGlyphRun(start, run);
}
