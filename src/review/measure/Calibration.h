#pragma once

// The edition's calibration of the microscope's optics: how the magnification the user types
// turns into a measuring scale.
struct Calibration {
    double CalibBase = 6.0;
    double CalibTop = 27.5;
    double CalibSpan = 200.0;
    double CalibOffset = 36.0;
};
