#pragma once

#include "platform/capture/virtual/VirtualDeviceDescription.h"

#include <QString>
#include <QStringList>

// The demo's command line: what the virtual microscope looks like to the program.
struct DemoOptions {
    VirtualDeviceDescription device = VirtualDeviceDescription::defaultMicroscope();
    QString error; // not empty when the command line could not be read

    // What a virtual device may claim: a side of a frame in pixels, frames a second.
    static constexpr int MaximumSide = 8192;
    static constexpr int MaximumRate = 240;

    static DemoOptions parse(const QStringList& arguments);
};
