/*
 * Builds the stock microscope description, with its formats ordered from smallest to largest so
 * that a request for 0 × 0 settles on 320×240 at 30 fps; the behaviour switches keep their
 * defaults.
 */
#include "platform/capture/virtual/VirtualDeviceDescription.h"

VirtualDeviceDescription VirtualDeviceDescription::defaultMicroscope() {
    VirtualDeviceDescription d;
    d.name = QStringLiteral("Virtual Microscope");
    d.hardwareId = QStringLiteral("USB\\VID_0AC8&PID_3420&REV_0100");
    d.description = QStringLiteral("USB Video Device");
    d.formats = {
        VideoFormat::fixed(QStringLiteral("RGB24"), 320, 240, 30),
        VideoFormat::fixed(QStringLiteral("RGB24"), 640, 480, 30),
        VideoFormat::fixed(QStringLiteral("RGB24"), 1280, 1024, 15),
        VideoFormat::fixed(QStringLiteral("RGB24"), 1600, 1200, 10),
    };
    return d;
}
