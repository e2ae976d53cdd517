#pragma once

#include "snapbutton/ButtonDevice.h"
#include "snapbutton/DeviceAccess.h"

#include <cstdint>
#include <memory>

namespace snapvek {

// The library's three operations over its one device record. All calls come from one thread.
class SnapButton {
public:
    static constexpr std::uint8_t LatchRegister = 12;
    static constexpr std::uint32_t LatchBit = 0x20;

    explicit SnapButton(DeviceAccess& access);

    // 1 when a device is open afterwards; a call that finds a device open closes it and gives 0.
    std::int32_t open(const char* wanted);
    // 1 when a press was latched; the latch is cleared in the chip.
    std::int32_t poll();
    std::int32_t close();

    bool isOpen() const { return device_ != nullptr; }

private:
    DeviceAccess& access_;
    std::unique_ptr<ButtonDevice> device_;
};

} // namespace snapvek
