#pragma once

#include "snapbutton/ChipInterface.h"
#include "snapbutton/com/IChipProperties.h"

namespace snapvek {

// The driver's IChipProperties; owns one reference, which keeps the driver object alive.
class ComChipInterface : public ChipInterface {
public:
    explicit ComChipInterface(IChipProperties* chip);
    ~ComChipInterface() override;
    ComChipInterface(const ComChipInterface&) = delete;
    ComChipInterface& operator=(const ComChipInterface&) = delete;

    DriverResult SetProperty(std::uint32_t id, std::uint32_t* value) override;
    DriverResult GetProperty(std::uint32_t id, std::uint32_t* value) override;

private:
    IChipProperties* chip_;
};

} // namespace snapvek
