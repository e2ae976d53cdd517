#pragma once

#include "snapbutton/DriverResult.h"

#include <cstdint>

namespace snapvek {

// The bridge driver's private property interface. Destroying it releases the driver object.
class ChipInterface {
public:
    virtual ~ChipInterface() = default;
    virtual DriverResult SetProperty(std::uint32_t id, std::uint32_t* value) = 0;
    virtual DriverResult GetProperty(std::uint32_t id, std::uint32_t* value) = 0;
};

} // namespace snapvek
