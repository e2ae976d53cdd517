/*
 * Keeps the box normalized, whichever corner a drag starts from, and draws its outline unfilled.
 */
#include "review/objects/BoxObject.h"

#include <QPainter>

BoxObject::BoxObject(const ObjectStyle& style, QRectF box)
    : ReviewObject(style)
    , box_(box.normalized()) {}

void BoxObject::setBox(QRectF box) {
    prepareGeometryChange();
    box_ = box.normalized();
}

std::unique_ptr<ReviewObject> BoxObject::clone() const {
    return std::make_unique<BoxObject>(style_, box_);
}

QRectF BoxObject::boundingRect() const {
    // A pen centred on the edge reaches out by half its width, so a full width covers it.
    const qreal m = style_.width;
    return box_.adjusted(-m, -m, m, m);
}

void BoxObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const qreal in = style_.inset();
    painter->setPen(style_.pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box_.adjusted(in, in, -in, -in));
}
