/*
 * Looks units up in one table by index and turns a magnification into a length per picture pixel.
 * scaleFor gives the view's scale, factor the unit's share, and readingFor multiplies the two. An
 * undefined scale travels as nullopt up to readingFor, which then falls back to pixels.
 */
#include "review/measure/MeasureUnits.h"

#include <array>
#include <cmath>
#include <cstring>

namespace MeasureUnits {

namespace {

struct Unit {
    const char* selector;
    const char* label;
    double inch;
};

constexpr std::array<Unit, Count> units = {{
    {"pixels", "pixels", 0},
    {"inches", "inches", 1},
    {"km", "km", 0.0000254},
    {"mt", "mt", 0.0254},
    {"cm", "cm", 2.54},
    {"mm", "mm", 25.4},
    {"micron", "microns", 25400},
}};

constexpr double viewDotsPerInch = 300;
constexpr double designHeight = 480;

const Unit& unitAt(int unit) {
    return units[unit >= 0 && unit < Count ? unit : Pixels];
}

} // namespace

QString selectorText(int unit) {
    return QLatin1String(unitAt(unit).selector);
}

QString labelName(int unit) {
    return QLatin1String(unitAt(unit).label);
}

double inchIn(int unit) {
    return unitAt(unit).inch;
}

double factor(int unit) {
    return unit == Pixels ? 1.0 : inchIn(unit) / viewDotsPerInch;
}

std::optional<double> scaleFor(int magnification, int unit, int pictureHeight,
                               const Calibration& c) {
    const double m = magnification;
    if (unit == Pixels)
        return m;
    if (pictureHeight <= 0)
        return std::nullopt;
    // With the default calibration, m = 136 gives 6 + 21.5 × 100 / 200 = 16.75; a picture 960 high
    // then has the scale 0.5 / 16.75, about 0.0299.
    const double v = c.CalibBase + (c.CalibTop - c.CalibBase) * (m - c.CalibOffset) / c.CalibSpan;
    // Written as !(v > 0) so that NaN is refused too.
    if (!(v > 0) || !std::isfinite(v))
        return std::nullopt;
    const double scale = (designHeight / pictureHeight) / v;
    return std::isfinite(scale) ? std::optional<double>(scale) : std::nullopt;
}

// Millimetres stands in for every calibrated unit: scaleFor treats all units but pixels alike.
Scales scalesAt(int magnification, int pictureHeight, const Calibration& calibration) {
    return {double(magnification),
            scaleFor(magnification, Millimetres, pictureHeight, calibration)};
}

Reading readingFor(int objectUnit, std::optional<double> scale) {
    if (!scale)
        return {1.0, Pixels};
    return {factor(objectUnit) * *scale, objectUnit};
}

QString labelNumber(double value) {
    return QString::number(value, 'f', 2);
}

int labelNumberLength(double value) {
    // As printed: rounded to two decimals first (9.996 prints as 10.00).
    const double size = std::round(std::abs(value) * 100) / 100;
    // 123.45 has 3 whole digits, and the stop and two decimals make 6 characters. Sizes below 10
    // skip the logarithm, which has no finite value at 0.
    const int whole = size < 10 ? 1 : int(std::floor(std::log10(size))) + 1;
    return whole + 3 + (value < 0 ? 1 : 0);
}

int labelNameLength(int unit) {
    return int(std::strlen(unitAt(unit).label));
}

} // namespace MeasureUnits
