#include "platform/devices/ImagingDeviceListFactory.h"

#include "platform/devices/UdevImagingDeviceList.h"
#include "platform/devices/VirtualImagingDeviceList.h"

ImagingDeviceListFactory::ImagingDeviceListFactory(QString backend,
                                                   std::shared_ptr<VirtualDeviceRegistry> registry)
    : backend_(std::move(backend))
    , registry_(std::move(registry)) {
    if (backend_ == QLatin1String("virtual") && !registry_)
        registry_ = VirtualDeviceRegistry::withDefaultMicroscope();
}

bool ImagingDeviceListFactory::isValid() const {
    return backend_ == QLatin1String("virtual") || backend_ == QLatin1String("udev");
}

std::unique_ptr<ImagingDeviceList> ImagingDeviceListFactory::create() const {
    if (backend_ == QLatin1String("virtual"))
        return std::make_unique<VirtualImagingDeviceList>(registry_);
    if (backend_ == QLatin1String("udev"))
        return std::make_unique<UdevImagingDeviceList>();
    return nullptr;
}
