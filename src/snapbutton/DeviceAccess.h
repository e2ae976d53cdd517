#pragma once

#include "snapbutton/DeviceCategory.h"
#include "snapbutton/DeviceEnumeration.h"

#include <memory>

namespace snapvek {

// What the button logic needs of the operating system: a per-thread initialisation and the
// enumeration of a device category.
class DeviceAccess {
public:
    virtual ~DeviceAccess() = default;
    virtual void initialise() = 0;
    virtual void uninitialise() = 0;
    // The category's entries, or null when it cannot be enumerated or is empty.
    virtual std::unique_ptr<DeviceEnumeration> enumerate(DeviceCategory category) = 0;
};

} // namespace snapvek
