#include "capture/DeviceBackends.h"

#include "platform/capture/virtual/VirtualDeviceRegistry.h"

DeviceBackends DeviceBackends::system() {
    return {CaptureFactory(QStringLiteral("v4l2")),
            ImagingDeviceListFactory(QStringLiteral("udev"))};
}

DeviceBackends DeviceBackends::virtualDevices(std::shared_ptr<VirtualDeviceRegistry> registry) {
    return {CaptureFactory(QStringLiteral("virtual"), registry),
            ImagingDeviceListFactory(QStringLiteral("virtual"), registry)};
}
