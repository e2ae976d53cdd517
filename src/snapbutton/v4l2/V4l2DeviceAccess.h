#pragma once

#include "snapbutton/DeviceAccess.h"

namespace snapvek {

// Devices through V4L2 capture nodes (video input) and DVB frontends (receiver components).
// Initialisation is counted per thread, and a thread that has not initialised sees no devices.
class V4l2DeviceAccess : public DeviceAccess {
public:
    void initialise() override;
    void uninitialise() override;
    std::unique_ptr<DeviceEnumeration> enumerate(DeviceCategory category) override;
};

} // namespace snapvek
