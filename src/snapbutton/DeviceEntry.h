#pragma once

#include "snapbutton/DeviceFilter.h"

#include <cstddef>
#include <memory>

namespace snapvek {

// Room for a friendly name in the ANSI code page, terminator included.
inline constexpr std::size_t FriendlyNameSize = 260;

// One enumerated device of a category. Destroying it releases the entry.
class DeviceEntry {
public:
    virtual ~DeviceEntry() = default;
    // Writes at most FriendlyNameSize bytes into buffer; false when the entry has no readable name.
    virtual bool friendlyName(char (&buffer)[FriendlyNameSize]) = 0;
    // The entry's filter, or null when it cannot be bound.
    virtual std::unique_ptr<DeviceFilter> bindToFilter() = 0;
};

} // namespace snapvek
