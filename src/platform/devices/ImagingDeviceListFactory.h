#pragma once

#include "platform/capture/virtual/VirtualDeviceRegistry.h"
#include "platform/devices/ImagingDeviceList.h"

#include <QString>
#include <memory>

// Makes imaging-device lists of one backend: "virtual" (over the registry given, which should be
// the one of the virtual capture backend) or "udev".
class ImagingDeviceListFactory {
public:
    explicit ImagingDeviceListFactory(QString backend,
                                      std::shared_ptr<VirtualDeviceRegistry> registry = nullptr);

    bool isValid() const;
    const QString& backend() const { return backend_; }

    // A new list, nullptr for an unknown backend.
    std::unique_ptr<ImagingDeviceList> create() const;

private:
    QString backend_;
    std::shared_ptr<VirtualDeviceRegistry> registry_;
};
