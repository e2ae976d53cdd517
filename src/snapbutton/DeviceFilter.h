#pragma once

#include "snapbutton/ChipInterface.h"

#include <memory>

namespace snapvek {

// A device's filter object, bound from an enumerated entry. Destroying it releases the filter.
class DeviceFilter {
public:
    virtual ~DeviceFilter() = default;
    // The bridge driver's chip interface, or null when the filter does not offer it.
    virtual std::unique_ptr<ChipInterface> queryChipInterface() = 0;
};

} // namespace snapvek
