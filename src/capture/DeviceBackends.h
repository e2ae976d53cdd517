#pragma once

#include "platform/capture/CaptureFactory.h"
#include "platform/devices/ImagingDeviceListFactory.h"

#include <memory>

class VirtualDeviceRegistry;

// The capture objects and imaging-device lists the program works with: the system's cameras, or
// the virtual microscopes of one registry.
struct DeviceBackends {
    CaptureFactory capture;
    ImagingDeviceListFactory devices;

    // V4L2 cameras, identified through udev.
    static DeviceBackends system();
    static DeviceBackends virtualDevices(std::shared_ptr<VirtualDeviceRegistry> registry);
};
