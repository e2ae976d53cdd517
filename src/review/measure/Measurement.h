#pragma once

#include <QString>
#include <optional>

// What one measuring object (or one ruler of a chain) measures, in the unit it reads in.
// Lengths are in that unit, the area in its square; the angle in degrees.
struct Measurement {
    QString tool; // the tool's name, as its button's design hint gives it
    std::optional<double> length;
    std::optional<double> radius;
    std::optional<double> circumference;
    std::optional<double> area;
    std::optional<double> angle;
    int unit = 0; // MeasureUnits index; meaningless for an angle
};
