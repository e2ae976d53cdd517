#include "review/objects/MultiRulerObject.h"

#include "review/objects/RulerObject.h"

#include <QPainter>

MultiRulerObject::MultiRulerObject(const ObjectStyle& style, int unit, qreal labelPixels,
                                   QPolygonF points)
    : MeasuringObject(style, unit, labelPixels)
    , points_(std::move(points)) {}

void MultiRulerObject::setLastPoint(QPointF point) {
    prepareGeometryChange();
    if (points_.isEmpty())
        points_ << point;
    else
        points_.last() = point;
    fitLabels();
}

void MultiRulerObject::addPoint(QPointF point) {
    prepareGeometryChange();
    points_ << point;
    fitLabels();
}

int MultiRulerObject::longestLabel() const {
    int longest = 0;
    for (qsizetype i = 1; i < points_.size(); ++i)
        longest = std::max(longest, lengthTextLength(QLineF(points_[i - 1], points_[i]).length()));
    return longest;
}

QStringList MultiRulerObject::labels() const {
    QStringList texts;
    for (qsizetype i = 1; i < points_.size(); ++i)
        texts << lengthText(QLineF(points_[i - 1], points_[i]).length());
    return texts;
}

std::unique_ptr<ReviewObject> MultiRulerObject::clone() const {
    auto copy = std::make_unique<MultiRulerObject>(style_, unit(), labelPixels(), points_);
    copyReadingTo(*copy);
    return copy;
}

std::vector<Measurement> MultiRulerObject::measurements() const {
    std::vector<Measurement> rulers;
    for (qsizetype i = 1; i < points_.size(); ++i) {
        Measurement m;
        m.tool = QStringLiteral("MultiRuler");
        m.length = length(QLineF(points_[i - 1], points_[i]).length());
        m.unit = readingUnit();
        rulers.push_back(m);
    }
    return rulers;
}

QRectF MultiRulerObject::boundingRect() const {
    const qreal m = style_.width + labelPixels() / 2 + 1;
    QRectF area = points_.boundingRect().adjusted(-m, -m, m, m);
    for (qsizetype i = 1; i < points_.size(); ++i)
        area |= labelRect(
            RulerObject::labelPoint(QLineF(points_[i - 1], points_[i]), labelPixels()), 1);
    return area;
}

void MultiRulerObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QStringList texts = labels();
    for (qsizetype i = 1; i < points_.size(); ++i)
        RulerObject::paintSegment(painter, *this, QLineF(points_[i - 1], points_[i]),
                                  labelPixels());
    for (qsizetype i = 1; i < points_.size(); ++i)
        paintLabel(painter,
                   RulerObject::labelPoint(QLineF(points_[i - 1], points_[i]), labelPixels()),
                   {texts[i - 1]});
}
