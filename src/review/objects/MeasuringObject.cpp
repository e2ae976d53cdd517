#include "review/objects/MeasuringObject.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

MeasuringObject::MeasuringObject(const ObjectStyle& style, int unit, qreal labelPixels)
    : ReviewObject(style)
    , unit_(unit)
    , labelPixels_(labelPixels)
    , reading_(MeasureUnits::readingFor(unit, std::nullopt)) {}

void MeasuringObject::relabel(std::optional<double> scale) {
    // A longer label reaches further.
    prepareGeometryChange();
    scale_ = scale;
    reading_ = MeasureUnits::readingFor(unit_, scale);
    readingChanged();
    update();
}

void MeasuringObject::copyReadingTo(MeasuringObject& other) const {
    other.scale_ = scale_;
    other.reading_ = reading_;
}

QString MeasuringObject::lengthText(double pixels) const {
    return MeasureUnits::labelNumber(length(pixels)) + u' ' +
           MeasureUnits::labelName(reading_.unit);
}

QFont MeasuringObject::labelFont() const {
    QFont font;
    font.setPixelSize(std::max(1, qRound(labelPixels_)));
    return font;
}

QRectF MeasuringObject::labelRect(QPointF at, int lines, int characters) const {
    const qreal h = labelPixels_ * 1.3 * lines;
    const qreal w = labelPixels_ * 0.7 * characters;
    return QRectF(at.x() - w / 2, at.y() - h / 2, w, h).adjusted(-4, -4, 4, 4);
}

void MeasuringObject::paintLabel(QPainter* painter, QPointF at, const QStringList& lines) const {
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height();
    qreal y = at.y() - lineHeight * lines.size() / 2 + metrics.ascent();
    QPainterPath text;
    for (const QString& line : lines) {
        text.addText(at.x() - metrics.horizontalAdvance(line) / 2, y, font, line);
        y += lineHeight;
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(255, 255, 255, 170), std::max(1.0, labelPixels_ / 8), Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(text);
    painter->fillPath(text, style_.colour);
}
