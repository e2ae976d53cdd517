#pragma once

#include "platform/capture/VideoFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a virtual capture device is: its names, its formats, its input sources and how it
// behaves. The capture input list shows name; the imaging-device list shows hardwareId,
// description and name (as the friendly name).
struct VirtualDeviceDescription {
    QString name;
    QString hardwareId;         // e.g. "USB\VID_0AC8&PID_3420&REV_0100"
    QString description;        // the device description of the imaging-device list
    QList<VideoFormat> formats; // Connect uses the first
    QStringList inputSources;   // empty: no choice of inputs
    bool connectFails = false;  // Connect and ExConnect fail while set
    // The device's button cannot be read, as a camera's input node the user may not open: each
    // start queues CaptureSink::ButtonUnreadable, and presses are not seen.
    bool buttonUnreadable = false;
    // Draws the test pattern (see VirtualFramePainter::patternPixel) instead of the specimen.
    bool deterministic = false;
    // Paints one frame when streaming starts and hands that same frame over every time after,
    // so the device costs next to nothing (for measuring what the rest of the program costs).
    bool still = false;

    // A microscope camera: "Virtual Microscope", USB\VID_0AC8&PID_3420&REV_0100, description
    // "USB Video Device", RGB24 at 320×240 and 640×480 (30 fps), 1280×1024 (15 fps) and
    // 1600×1200 (10 fps), no input sources.
    static VirtualDeviceDescription defaultMicroscope();
};
