#pragma once

#include "snapbutton/DeviceEntry.h"

#include <memory>

namespace snapvek {

// The entries of one category, fetched one at a time. Destroying it releases the enumerator.
class DeviceEnumeration {
public:
    virtual ~DeviceEnumeration() = default;
    virtual void reset() = 0;
    // The next entry, or null at the end.
    virtual std::unique_ptr<DeviceEntry> next() = 0;
};

} // namespace snapvek
