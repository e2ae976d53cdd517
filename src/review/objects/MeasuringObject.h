#pragma once

#include "review/measure/MeasureUnits.h"
#include "review/objects/ReviewObject.h"

#include <QString>
#include <memory>

class LabelGlyphs;

// An object that measures: it keeps the unit that was current when it was drawn and reads its
// lengths with the view's scale for that unit, relabelling when the scales change. Labels are drawn
// in the pen's colour with a font sized in picture pixels.
class MeasuringObject : public ReviewObject {
public:
    MeasuringObject(const ObjectStyle& style, int unit, qreal labelPixels);

    int unit() const { return unit_; }
    void relabel(const MeasureUnits::Scales& scales) override;

protected:
    // A picture length in the unit the object reads in.
    double length(double pixels) const { return pixels * reading_.perPixel; }
    int readingUnit() const { return reading_.unit; }
    // "<number> <unit>", two decimals.
    QString lengthText(double pixels) const;
    const QFont& labelFont() const { return labelFont_; }
    qreal labelPixels() const { return labelPixels_; }
    // Draws lines of text centred on at, on a light plate so that it reads on any picture.
    void paintLabel(QPainter* painter, QPointF at, const QStringList& lines) const;
    // The box labels of lines lines centred on at may cover (for the bounding rectangle): room
    // for labels longer than the current ones, so that a new reading rarely changes the bounds.
    QRectF labelRect(QPointF at, int lines) const;
    // The box that paintLabel's plate and text really cover for lines centred on at.
    QRectF labelBox(QPointF at, const QStringList& lines) const;
    // The number of characters of the longest label, worked out without making the texts.
    virtual int longestLabel() const = 0;
    // The characters of "<number> <unit>" for a picture length.
    int lengthTextLength(double pixels) const;
    // Makes room when the labels outgrew it; call after a change of geometry.
    void fitLabels();
    // Called after a new reading, before the repaint.
    virtual void readingChanged() {}
    void copyReadingTo(MeasuringObject& other) const;

private:
    int unit_;
    qreal labelPixels_;
    QFont labelFont_; // made once: a label is painted at every move of the object
    // The glyphs labels are set from, shared with every label in the same font; looked up at the
    // first paint, since most copies (the undo list's) are never painted.
    mutable std::shared_ptr<LabelGlyphs> labelGlyphs_;
    LabelGlyphs& labelGlyphs() const;
    // The plate under lines of text centred on at, the widest of them widest wide.
    QRectF plateRect(QPointF at, qreal widest, qsizetype lines) const;
    qreal plateMargin() const { return labelPixels_ / 6; }
    int roomCharacters_ = 14;
    MeasureUnits::Reading reading_{1.0, MeasureUnits::Pixels};
};
