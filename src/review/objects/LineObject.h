/*
 * Holds a segment by its two end points; setLine replaces it, and clone, boundingRect and paint
 * all read that one stored copy.
 */
#pragma once

#include "review/objects/ReviewObject.h"

#include <QLineF>

// A straight line.
class LineObject : public ReviewObject {
public:
    LineObject(const ObjectStyle& style, QLineF line);

    QLineF line() const { return line_; }
    void setLine(QLineF line);

    std::unique_ptr<ReviewObject> clone() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QLineF line_;
};
