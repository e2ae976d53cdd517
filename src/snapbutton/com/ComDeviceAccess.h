#pragma once

#include "snapbutton/DeviceAccess.h"

namespace snapvek {

// Devices through COM and the DirectShow system device enumerator.
class ComDeviceAccess : public DeviceAccess {
public:
    void initialise() override;
    void uninitialise() override;
    std::unique_ptr<DeviceEnumeration> enumerate(DeviceCategory category) override;
};

} // namespace snapvek
