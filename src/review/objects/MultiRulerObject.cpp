/*
 * Measures a chain of points, where each neighbouring pair is one segment with its own label and
 * measurement. The two methods that change points announce the geometry change first and then let
 * fitLabels widen the room for labels. Drawing and placing of a segment are left to RulerObject's
 * static helpers, so a chain looks like single rulers joined end to end.
 */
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
    // Moving a point can lengthen a label past the reserved characters. With room for 14, a
    // longest label of 16 raises it to 20; a shorter one leaves it alone.
    fitLabels();
}

void MultiRulerObject::addPoint(QPointF point) {
    prepareGeometryChange();
    points_ << point;
    fitLabels();
}

int MultiRulerObject::longestLabel() const {
    int longest = 0;
    // Index i names the segment's end point, so loops start at 1. With no point or one point the
    // result is 0 and no room is added.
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
    // The constructor starts with a reading made without scales and the default label room, so the
    // copy takes over both to show the same numbers within the same bounds.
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
    QRectF area = chainArea();
    for (qsizetype i = 1; i < points_.size(); ++i)
        area |= labelRect(labelPoint(i), 1);
    return area;
}

QRectF MultiRulerObject::paintedArea() const {
    QRectF area = points_.boundingRect();
    const QStringList texts = labels();
    for (qsizetype i = 1; i < points_.size(); ++i) {
        area |= RulerObject::segmentPaintedArea(QLineF(points_[i - 1], points_[i]), labelPixels(),
                                                style_.width);
        // There is one text fewer than there are points: the segment ending at point i has text i
        // - 1.
        area |= labelBox(labelPoint(i), {texts[i - 1]});
    }
    return area;
}

QRectF MultiRulerObject::chainArea() const {
    // The end marks reach half a label's height across each segment.
    const qreal m = style_.width + labelPixels() / 2 + 1;
    return points_.boundingRect().adjusted(-m, -m, m, m);
}

QPointF MultiRulerObject::labelPoint(qsizetype end) const {
    // Needs end from 1 to the last index, since it reads the point before it.
    return RulerObject::labelPoint(QLineF(points_[end - 1], points_[end]), labelPixels());
}

void MultiRulerObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QStringList texts = labels();
    for (qsizetype i = 1; i < points_.size(); ++i)
        RulerObject::paintSegment(painter, *this, QLineF(points_[i - 1], points_[i]),
                                  labelPixels());
    // Labels get a second pass so that a later segment does not cross the plate of an earlier
    // label.
    for (qsizetype i = 1; i < points_.size(); ++i)
        paintLabel(painter, labelPoint(i), {texts[i - 1]});
}
