#pragma once

#include "review/measure/Calibration.h"

#include <QString>
#include <optional>

// The units lengths are shown in, by index, and the arithmetic that turns picture pixels into
// a length: p × k × scale, with k = 1 for pixels and (one inch in the unit) / 300 otherwise,
// 300 being the resolution the view measures at.
namespace MeasureUnits {

inline constexpr int Pixels = 0;
inline constexpr int Millimetres = 5;
inline constexpr int Count = 7;

// The unit selector's item text ("micron" for index 6).
QString selectorText(int unit);
// The name labels and tables give ("microns" for index 6).
QString labelName(int unit);
// One inch in the unit; 0 for pixels.
double inchIn(int unit);
// k of the unit.
double factor(int unit);

// The view's scale at magnification m for the unit, with the picture height pictureHeight:
// m for pixels, else (480 / H) / V with V = base + (top − base) × (m − offset) / span. None
// where it is not defined: a picture without height, or V zero or below.
std::optional<double> scaleFor(int magnification, int unit, int pictureHeight,
                               const Calibration& calibration);

// The view's scales at one magnification: the one lengths in pixels read with (the
// magnification itself) and the calibrated one of every other unit (none where undefined).
// Each measuring object reads with the scale of its own unit, so that an earlier ruler keeps
// its reading when the user switches between pixels and a calibrated unit.
struct Scales {
    double pixels = 1.0;
    std::optional<double> calibrated;

    std::optional<double> forUnit(int unit) const {
        return unit == Pixels ? std::optional<double>(pixels) : calibrated;
    }
};
Scales scalesAt(int magnification, int pictureHeight, const Calibration& calibration);

// How one measuring object reads: a picture length times perPixel, in unit. Without a defined
// scale it reads in plain pixels.
struct Reading {
    double perPixel;
    int unit;
};
Reading readingFor(int objectUnit, std::optional<double> scale);
inline Reading readingFor(int objectUnit, const Scales& scales) {
    return readingFor(objectUnit, scales.forUnit(objectUnit));
}

// A number as labels show it: two decimals, a full stop.
QString labelNumber(double value);
// How many characters labelNumber(value) and labelName(unit) take, without making the texts.
int labelNumberLength(double value);
int labelNameLength(int unit);

} // namespace MeasureUnits
