/*
 * Checks that paintedArea() of the measuring objects holds every pixel they paint and lies within
 * boundingRect(). Each case builds an object, labels it, paints it onto a transparent picture and
 * compares the rectangle round the touched pixels with the two areas.
 */
#include "review/objects/AngleObject.h"
#include "review/objects/DiameterCircleObject.h"
#include "review/objects/MultiRulerObject.h"
#include "review/objects/RadiusCircleObject.h"
#include "review/objects/RulerObject.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The pixels painting object onto a transparent picture touches, as Save paints it.
QRect ink(ReviewObject& object, QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the scan below takes any alpha other than 0 for
    // paint.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        QStyleOptionGraphicsItem option;
        // Exposes the whole object, so that a paint() that limits itself to the exposed part still
        // draws everything.
        option.exposedRect = object.boundingRect();
        // The painter has no transform, so the object's own coordinates are the picture's pixels
        // and the result can be compared directly with paintedArea().
        object.paint(&painter, &option, nullptr);
    }
    // Starts as a null rectangle, which a union ignores, so the result stays empty when nothing
    // was painted.
    QRect touched;
    for (int y = 0; y < size.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            if (qAlpha(row[x]) != 0)
                touched |= QRect(x, y, 1, 1);
    }
    return touched;
}

// Units by their index in the unit selector.
constexpr int inches = 1, centimetres = 4, microns = 6;

} // namespace

TEST(PaintedArea, HoldsAllAMeasuringObjectPaintsAndLiesWithinItsBounds) {
    ObjectStyle thick;
    thick.colour = Qt::red;
    thick.width = 9;
    const ObjectStyle thin;
    // Long labels in a wide unit, short ones in pixels; labels large and small.
    MeasureUnits::Scales scales;
    scales.pixels = 3;
    scales.calibrated = 123.456;
    struct Case {
        const char* what;
        // Objects are built only when their case runs. The lambdas refer to thick and thin, which
        // must therefore outlive the table.
        std::function<std::unique_ptr<MeasuringObject>()> make;
        // Set for the two rulers shorter than their labels, where the label decides the width of
        // the area.
        bool labelWiderThanShape = false;
    };
    const Case cases[] = {
        {"ruler, microns, thick",
         [&]() -> std::unique_ptr<MeasuringObject> {
             return std::make_unique<RulerObject>(thick, microns, 40,
                                                  QLineF(150, 400, 900, 520));
         }},
        {"ruler, pixels, upright, thin",
         [&]() -> std::unique_ptr<MeasuringObject> {
             return std::make_unique<RulerObject>(thin, MeasureUnits::Pixels, 12,
                                                  QLineF(600, 100, 600, 700));
         }},
        {"ruler of no length",
         [&]() -> std::unique_ptr<MeasuringObject> {
             // Both ends are the same point, so the line has no direction to place the label by.
             return std::make_unique<RulerObject>(thick, MeasureUnits::Millimetres, 30,
                                                  QLineF(500, 400, 500, 400));
         },
         true},
        {"short ruler",
         [&]() -> std::unique_ptr<MeasuringObject> {
             return std::make_unique<RulerObject>(thin, MeasureUnits::Millimetres, 48,
                                                  QLineF(300, 300, 480, 420));
         },
         true},
        {"ruler chain",
         [&]() -> std::unique_ptr<MeasuringObject> {
             return std::make_unique<MultiRulerObject>(
                 thick, inches, 36,
                 QPolygonF({QPointF(100, 100), QPointF(700, 200), QPointF(300, 750)}));
         }},
        {"radius circle",
         [&]() -> std::unique_ptr<MeasuringObject> {
             return std::make_unique<RadiusCircleObject>(thick, microns, 28,
                                                         QPointF(600, 450), QPointF(680, 470));
         }},
        {"diameter circle, small",
         [&]() -> std::unique_ptr<MeasuringObject> {
             return std::make_unique<DiameterCircleObject>(thin, centimetres, 14,
                                                           QPointF(580, 440), QPointF(600, 450));
         }},
        {"angle",
         [&]() -> std::unique_ptr<MeasuringObject> {
             return std::make_unique<AngleObject>(thick, 44, QPointF(200, 700), QPointF(600, 300),
                                                  QPointF(1000, 650));
         }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<MeasuringObject> object = c.make();
        // The label's text depends on the scales, so it is set before painting and measuring.
        object->relabel(scales);
        // Paint beyond 1200 by 900 would go unnoticed, so the shapes are placed to leave room for
        // their labels inside the picture.
        const QRect touched = ink(*object, QSize(1200, 900));
        // An object that painted nothing would tell nothing about its area.
        ASSERT_FALSE(touched.isEmpty()) << c.what;
        // toAlignedRect() below rounds outward: an area from 10.2 to 20.7 takes in pixels 10 to
        // 20.
        const QRectF area = object->paintedArea();
        // Antialiasing touches the pixels the area's edges cross, no others.
        EXPECT_TRUE(area.toAlignedRect().contains(touched)) << c.what;
        EXPECT_TRUE(object->boundingRect().contains(area)) << c.what;
        if (c.labelWiderThanShape) { // the label's room to spare is left out
            EXPECT_LT(area.width(), object->boundingRect().width()) << c.what;
        }
    }
}
