#pragma once

#include "review/measure/MeasureUnits.h"
#include "review/objects/ObjectStyle.h"

// What the next object is drawn with: the template and the measure unit, as the bar sets them.
struct DrawingState {
    ObjectStyle style;
    int unit = MeasureUnits::Millimetres;
};
