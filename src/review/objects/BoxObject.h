/*
 * Declares an outline whose stored rectangle is normalized on every way in, so box() has no
 * negative width or height.
 */
#pragma once

#include "review/objects/ReviewObject.h"

// A rectangle's outline.
class BoxObject : public ReviewObject {
public:
    BoxObject(const ObjectStyle& style, QRectF box);

    QRectF box() const { return box_; }
    void setBox(QRectF box);

    std::unique_ptr<ReviewObject> clone() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QRectF box_;
};
