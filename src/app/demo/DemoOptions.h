#pragma once

#include "platform/capture/virtual/VirtualDeviceDescription.h"

#include <QString>
#include <QStringList>

// The demo's command line: what the virtual microscope looks like to the program.
struct DemoOptions {
    VirtualDeviceDescription device = VirtualDeviceDescription::defaultMicroscope();
    QString error; // not empty when the command line could not be read

    static DemoOptions parse(const QStringList& arguments);
};
