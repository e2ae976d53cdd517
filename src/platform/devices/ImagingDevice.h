#pragma once

#include <QString>

// One present device of the imaging class, with the three texts a device search reads.
struct ImagingDevice {
    QString hardwareId;   // the first hardware identity, e.g. "USB\VID_0AC8&PID_3420&REV_0100"
    QString description;  // the device description
    QString friendlyName; // the name the capture input list shows for it

    bool operator==(const ImagingDevice&) const = default;
};
