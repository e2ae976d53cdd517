#include "platform/image/TextStamp.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <utility>

namespace {

// Font tables of the TrueType and OpenType formats.
constexpr int headUnitsPerEm = 18;
constexpr int os2WinAscent = 74;
constexpr int os2WinDescent = 76;

quint16 tableWord(const QByteArray& table, int offset) {
    return qFromBigEndian<quint16>(table.constData() + offset);
}

QFont makeFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelSize);
    return font;
}

// d = d · (255 − a) / 255 for the three colour bytes of an opaque pixel.
inline quint32 darken(quint32 pixel, quint32 a) {
    const quint32 keep = 255 - a;
    quint32 rb = (pixel & 0xff00ff) * keep;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 g = ((pixel >> 8) & 0xff) * keep;
    g = ((g + (g >> 8) + 0x80) >> 8) & 0xff;
    return 0xff000000 | rb | (g << 8);
}

} // namespace

TextStamp::TextStamp(QString family)
    : family_(std::move(family)) {}

void TextStamp::setFamily(const QString& family) {
    if (family == family_)
        return;
    family_ = family;
    shape_ = {};
    faces_.clear();
    renderedText_.clear();
    rendered_ = QImage();
}

QString TextStamp::resolvedFamily() {
    return QFontInfo(makeFont(family_, 32)).family();
}

const TextStamp::CellShape& TextStamp::cellShape() {
    if (shape_.cellPerEm > 0)
        return shape_;
    // The Windows cell of a TrueType font is its OS/2 usWinAscent + usWinDescent.
    const QFont probe = makeFont(family_, 100);
    const QRawFont raw = QRawFont::fromFont(probe);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (os2.size() >= os2WinDescent + 2 && head.size() >= headUnitsPerEm + 2 &&
        tableWord(head, headUnitsPerEm) > 0 &&
        tableWord(os2, os2WinAscent) + tableWord(os2, os2WinDescent) > 0) {
        const qreal ascent = tableWord(os2, os2WinAscent);
        const qreal cell = ascent + tableWord(os2, os2WinDescent);
        shape_.cellPerEm = cell / tableWord(head, headUnitsPerEm);
        shape_.ascentShare = ascent / cell;
    } else {
        const QFontMetricsF m(probe);
        const qreal cell = m.ascent() + m.descent();
        shape_.cellPerEm = cell > 0 ? cell / 100 : 1;
        shape_.ascentShare = cell > 0 ? m.ascent() / cell : 0.8;
    }
    return shape_;
}

const TextStamp::Face& TextStamp::face(int cellHeight) {
    auto found = faces_.find(cellHeight);
    if (found != faces_.end())
        return found->second;
    // Picture widths change seldom; a handful of sizes is all a session sees.
    if (faces_.size() > 16)
        faces_.clear();
    const CellShape& shape = cellShape();
    Face face;
    face.metrics.emPixels = cellHeight / shape.cellPerEm;
    face.metrics.ascent = qRound(cellHeight * shape.ascentShare);
    face.metrics.descent = cellHeight - face.metrics.ascent;
    // Qt sizes fonts in whole pixels; a scale on the painter gives the fraction.
    const int pixelSize = std::max(1, qRound(face.metrics.emPixels));
    face.font = makeFont(family_, pixelSize);
    face.scale = face.metrics.emPixels / pixelSize;
    return faces_.emplace(cellHeight, std::move(face)).first->second;
}

TextStamp::Metrics TextStamp::metrics(int cellHeight) {
    return cellHeight > 0 ? face(cellHeight).metrics : Metrics{};
}

void TextStamp::render(const QString& text, int cellHeight) {
    const Face& f = face(cellHeight);
    const QFontMetricsF fm(f.font);
    const QRectF ink = fm.boundingRect(text);
    const QRectF scaledInk(ink.topLeft() * f.scale, ink.size() * f.scale);
    const QRectF cell(0, -f.metrics.ascent, fm.horizontalAdvance(text) * f.scale, cellHeight);
    // One pixel around for the antialiased fringe.
    const QRect box = scaledInk.united(cell).toAlignedRect().adjusted(-1, -1, 1, 1);

    rendered_ = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    rendered_.fill(Qt::transparent);
    QPainter painter(&rendered_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.setFont(f.font);
    painter.translate(-box.left(), -box.top());
    painter.scale(f.scale, f.scale);
    painter.drawText(QPointF(0, 0), text);
    painter.end();

    renderedOffset_ = box.topLeft();
    renderedText_ = text;
    renderedHeight_ = cellHeight;
}

void TextStamp::draw(QImage& picture, const QString& text, int cellHeight) {
    if (picture.isNull() || text.isEmpty() || cellHeight < 1)
        return;
    if (text != renderedText_ || cellHeight != renderedHeight_ || rendered_.isNull())
        render(text, cellHeight);
    const QPoint at(renderedOffset_.x(),
                    picture.height() - face(cellHeight).metrics.descent + renderedOffset_.y());
    const QRect area = QRect(at, rendered_.size()).intersected(picture.rect());
    if (area.isEmpty())
        return;

    if (picture.format() != QImage::Format_RGB32) {
        QPainter painter(&picture);
        painter.drawImage(at, rendered_);
        return;
    }
    // Black over an opaque picture only darkens it: blended here without a painter per frame.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* coverage =
            reinterpret_cast<const quint32*>(rendered_.constScanLine(y - at.y()));
        auto* d = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const quint32 a = coverage[x - at.x()] >> 24;
            if (a == 255)
                d[x] = 0xff000000;
            else if (a)
                d[x] = darken(d[x], a);
        }
    }
}
