#pragma once

#include "review/objects/MeasuringObject.h"

#include <QLineF>

// A ruler: a line with end marks, labelled with its length.
class RulerObject : public MeasuringObject {
public:
    RulerObject(const ObjectStyle& style, int unit, qreal labelPixels, QLineF line);

    QLineF line() const { return line_; }
    void setLine(QLineF line);
    QString label() const { return lengthText(line_.length()); }

    std::unique_ptr<ReviewObject> clone() const override;
    std::vector<Measurement> measurements() const override;
    QRectF boundingRect() const override;
    QRectF paintedArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    int longestLabel() const override { return lengthTextLength(line_.length()); }

public:
    // Draws one measured segment with its end marks; shared with the ruler chain.
    static void paintSegment(QPainter* painter, const MeasuringObject& owner, QLineF line,
                             qreal markLength);
    // Where a segment's label goes: beside its middle, above it on screen.
    static QPointF labelPoint(QLineF line, qreal labelPixels);
    // What paintSegment paints of line with marks of markLength in a pen of penWidth.
    static QRectF segmentPaintedArea(QLineF line, qreal markLength, qreal penWidth);

private:
    // The line with its end marks, without the label.
    QRectF segmentArea() const;

    QLineF line_;
};
