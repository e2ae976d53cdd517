/*
 * Turns a centre and a radius into readings in the object's unit. Derived classes set both through
 * setCircle; measurements converts the radius and works out the rest from it. The labels are made
 * from those measurements, so the drawn text and the reported values agree.
 */
#include "review/objects/CircleObject.h"

#include <QPainter>
#include <numbers>

CircleObject::CircleObject(const ObjectStyle& style, int unit, qreal labelPixels, const char* tool)
    : MeasuringObject(style, unit, labelPixels)
    , tool_(tool) {}

void CircleObject::setCircle(QPointF centre, qreal radius) {
    prepareGeometryChange();
    centre_ = centre;
    radius_ = radius;
    fitLabels();
}

int CircleObject::longestLabel() const {
    // "S= <area> <unit>^2" is the longest line unless the radius is below one unit.
    const double r = length(radius_);
    const int unit = MeasureUnits::labelNameLength(readingUnit());
    // All three numbers are compared because the area is not always the longest: r = 1.6 gives C
    // 10.05 but S 8.04.
    const int widest = std::max({MeasureUnits::labelNumberLength(r),
                                 MeasureUnits::labelNumberLength(2 * std::numbers::pi * r),
                                 MeasureUnits::labelNumberLength(std::numbers::pi * r * r)});
    // The prefix takes 3, the space 1 and "^2" 2. For r = 10 mm the area 314.16 takes 6, so "S=
    // 314.16 mm^2" makes 14.
    return 3 + widest + 1 + unit + 2;
}

QStringList CircleObject::labels() const {
    const Measurement m = measurements().front();
    const QString unit = MeasureUnits::labelName(m.unit);
    return {QStringLiteral("r= ") + MeasureUnits::labelNumber(*m.radius) + u' ' + unit,
            QStringLiteral("C= ") + MeasureUnits::labelNumber(*m.circumference) + u' ' + unit,
            QStringLiteral("S= ") + MeasureUnits::labelNumber(*m.area) + u' ' + unit +
                QStringLiteral("^2")};
}

std::vector<Measurement> CircleObject::measurements() const {
    Measurement m;
    m.tool = QLatin1String(tool_);
    const double r = length(radius_);
    m.radius = r;
    m.circumference = 2 * std::numbers::pi * r;
    // Worked out from the converted radius, so the area is already in the unit's square.
    m.area = std::numbers::pi * r * r;
    m.unit = readingUnit();
    return {m};
}

QRectF CircleObject::boundingRect() const {
    return circleArea().united(labelRect(centre_, 3));
}

QRectF CircleObject::paintedArea() const {
    return circleArea().united(labelBox(centre_, labels()));
}

QRectF CircleObject::circleArea() const {
    const qreal m = radius_ + style_.width;
    return QRectF(centre_.x() - m, centre_.y() - m, 2 * m, 2 * m);
}

void CircleObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // An inset larger than the radius would give a negative radius; such a circle shrinks to a
    // point.
    const qreal r = std::max<qreal>(0, radius_ - style_.inset());
    painter->setPen(style_.pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(centre_, r, r);
    paintLabel(painter, centre_, labels());
}
