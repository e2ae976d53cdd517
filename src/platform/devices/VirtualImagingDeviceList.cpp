#include "platform/devices/VirtualImagingDeviceList.h"

VirtualImagingDeviceList::VirtualImagingDeviceList(std::shared_ptr<VirtualDeviceRegistry> registry)
    : registry_(std::move(registry)) {}

ImagingDeviceList::Snapshot VirtualImagingDeviceList::collect() {
    Snapshot snapshot;
    snapshot.openError = registry_->deviceListOpenError();
    snapshot.endError = registry_->deviceListEndError();
    for (VirtualDeviceRegistry::DeviceId id : registry_->pluggedDevices()) {
        if (const auto d = registry_->description(id))
            snapshot.devices.append({d->hardwareId, d->description, d->name});
    }
    return snapshot;
}
