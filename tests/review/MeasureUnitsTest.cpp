/*
 * Checks how pixel lengths become readings in a unit, and how readings become labels and tables.
 * scaleFor derives a scale from magnification, unit, picture height and calibration; readingFor
 * turns it into a length per pixel, falling back to plain pixels when there is no scale. The table
 * test feeds measurements with gaps to both text formats.
 */
#include "review/measure/MeasureUnits.h"

#include "review/measure/MeasurementTable.h"

#include <gtest/gtest.h>

using namespace MeasureUnits;

TEST(MeasureUnits, CalibratedScaleAndLengthsAsTheWorkedValuesGiveThem) {
    struct Case {
        int height, magnification, unit;
        double pixels, length; // a ruler of pixels reads length
        const char* label;
    };
    // The rows support one another: at magnification 36, 300 pixels are 1/6 inch, so 100 pixels
    // are 25.4 / 18 = 1.4111 mm. Doubling the height to 960 halves that to 0.7056.
    const Case cases[] = {
        {480, 36, Millimetres, 100, 1.4111, "1.41 mm"},
        {480, 1, Millimetres, 100, 3.7840, "3.78 mm"},
        {960, 36, Millimetres, 100, 0.7056, "0.71 mm"},
        {480, 36, 4, 100, 0.14111, "0.14 cm"},
        {480, 36, 6, 100, 1411.11, "1411.11 microns"},
        {480, 36, 1, 300, 0.16667, "0.17 inches"},
        {480, 1, Pixels, 100, 100, "100.00 pixels"},
        {480, 2, Pixels, 100, 200, "200.00 pixels"}, // pixels read M times their count
        {0, 2, Pixels, 100, 200, "200.00 pixels"},   // and need no height
    };
    const Calibration calibration;
    for (const Case& c : cases) {
        const auto scale = scaleFor(c.magnification, c.unit, c.height, calibration);
        ASSERT_TRUE(scale.has_value()) << c.label;
        const Reading r = readingFor(c.unit, scale);
        // The tolerance is 0.00005 up to a length of 1 and grows with it above: for 1411.11 it is
        // about 0.07.
        EXPECT_NEAR(c.pixels * r.perPixel, c.length, 5e-5 * std::max(1.0, c.length)) << c.label;
        EXPECT_EQ(labelNumber(c.pixels * r.perPixel) + ' ' + labelName(r.unit), c.label);
    }
    // The divisors fit V = 6 + 21.5 × (M − 36) / 200, which gives 2.2375 at M = 1 and 6 at M = 36.
    EXPECT_DOUBLE_EQ(*scaleFor(1, Millimetres, 1024, calibration), 480.0 / 1024 / 2.2375);
    EXPECT_DOUBLE_EQ(*scaleFor(36, Millimetres, 480, calibration), 1.0 / 6);
}

TEST(MeasureUnits, WithoutADefinedScaleLengthsReadInPixels) {
    Calibration negative;
    negative.CalibBase = -1; // V = -1 + 28.5 × (1 − 36) / 200 at M = 1
    Calibration zero;
    zero.CalibBase = 0;
    zero.CalibTop = 0;
    EXPECT_FALSE(scaleFor(1, Millimetres, 480, negative));
    // Here V is 0 and cannot be divided by; in the case above it is −5.9875.
    EXPECT_FALSE(scaleFor(1, Millimetres, 480, zero));
    EXPECT_FALSE(scaleFor(1, Millimetres, 0, Calibration()));
    const Reading r = readingFor(Millimetres, std::nullopt);
    EXPECT_EQ(r.unit, Pixels);
    EXPECT_EQ(r.perPixel, 1.0);
    EXPECT_EQ(selectorText(6), "micron");
    EXPECT_EQ(labelName(6), "microns");
}

TEST(MeasureUnits, LabelLengthsAreKnownWithoutMakingTheTexts) {
    // Values on both sides of a rounding step: 9.994 gives "9.99" but 9.996 gives "10.00", one
    // character longer. The minus sign counts as well.
    for (const double v : {0.0, 0.004, 1.0, 9.994, 9.996, 99.999, 1234.5, 1e7, -3.2})
        EXPECT_EQ(labelNumberLength(v), labelNumber(v).size()) << v;
    for (int unit = 0; unit < Count; ++unit)
        EXPECT_EQ(labelNameLength(unit), labelName(unit).size());
}

TEST(MeasurementTable, RowsInDrawingOrderAsTabsAndAsCsv) {
    // Values left out become empty cells. The angle row has an empty unit although its unit is 0,
    // while the last row, which has a length, shows "pixels" for the same 0.
    Measurement ruler{"Ruler", 1.41111, {}, {}, {}, {}, Millimetres};
    Measurement circle{"Radius circle", {}, 2, 12.566370614, 12.566370614, {}, 4};
    Measurement angle{"Angle", {}, {}, {}, {}, 90, 0};
    Measurement odd{"Say \"hi\", then", 1, {}, {}, {}, {}, 0};
    const std::vector<Measurement> rows{ruler, circle, angle, odd};
    EXPECT_EQ(MeasurementTable::tabSeparated(rows),
              "#\tTool\tLength\tRadius\tCircumference\tArea\tAngle\tUnit\n"
              "1\tRuler\t1.4111\t\t\t\t\tmm\n"
              "2\tRadius circle\t\t2.0000\t12.5664\t12.5664\t\tcm\n"
              "3\tAngle\t\t\t\t\t90.0000\t\n"
              "4\tSay \"hi\", then\t1.0000\t\t\t\t\tpixels\n");
    // CSV ends its lines with \r\n and puts a field with quotes or a comma in quotes, doubling
    // those inside; the tab form writes the name as it is.
    EXPECT_EQ(MeasurementTable::csv(rows), "#,Tool,Length,Radius,Circumference,Area,Angle,Unit\r\n"
                                           "1,Ruler,1.4111,,,,,mm\r\n"
                                           "2,Radius circle,,2.0000,12.5664,12.5664,,cm\r\n"
                                           "3,Angle,,,,,90.0000,\r\n"
                                           "4,\"Say \"\"hi\"\", then\",1.0000,,,,,pixels\r\n");
}
