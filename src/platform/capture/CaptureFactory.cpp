#include "platform/capture/CaptureFactory.h"

#include "platform/capture/CaptureDevice.h"
#include "platform/capture/v4l2/V4l2CaptureBackend.h"
#include "platform/capture/virtual/VirtualCaptureBackend.h"

CaptureFactory::CaptureFactory(QString backend, std::shared_ptr<VirtualDeviceRegistry> registry)
    : backend_(std::move(backend))
    , registry_(std::move(registry)) {
    if (backend_ == QLatin1String("virtual") && !registry_)
        registry_ = VirtualDeviceRegistry::withDefaultMicroscope();
    if (backend_ != QLatin1String("virtual"))
        registry_.reset();
}

bool CaptureFactory::isValid() const {
    return backend_ == QLatin1String("virtual") || backend_ == QLatin1String("v4l2");
}

std::unique_ptr<CaptureDevice> CaptureFactory::create(QObject* parent) const {
    if (backend_ == QLatin1String("virtual"))
        return std::make_unique<CaptureDevice>(std::make_unique<VirtualCaptureBackend>(registry_),
                                               parent);
    if (backend_ == QLatin1String("v4l2"))
        return std::make_unique<CaptureDevice>(std::make_unique<V4l2CaptureBackend>(), parent);
    return nullptr;
}
