#pragma once

#include "platform/capture/virtual/VirtualDeviceRegistry.h"
#include "platform/devices/ImagingDeviceList.h"

#include <memory>

// The plugged devices of a VirtualDeviceRegistry: hardware identity, description, and the
// device's name as the friendly name. The registry's device-list errors are reported as they are.
class VirtualImagingDeviceList : public ImagingDeviceList {
public:
    explicit VirtualImagingDeviceList(std::shared_ptr<VirtualDeviceRegistry> registry);

    QString kind() const override { return QStringLiteral("virtual"); }

protected:
    Snapshot collect() override;

private:
    std::shared_ptr<VirtualDeviceRegistry> registry_;
};
