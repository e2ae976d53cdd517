#include "snapbutton/ButtonDevice.h"

namespace snapvek {

void ButtonDevice::readIdentification() {
    lastResult = chip->GetProperty(Identification1, &identification1);
    lastResult = chip->GetProperty(Identification2, &identification2);
    lastResult = chip->GetProperty(Identification3, &identification3);
    lastResult = chip->GetProperty(Identification4, &identification4);
    identification4 &= 0xFF;
    // Kept for the record only: nothing consults the flag after open.
    chipFlag = (identification4 == '2' || identification4 == '4') ? 1 : 0;
}

DriverResult ButtonDevice::ReadRegister(std::uint8_t reg, std::uint8_t second,
                                        std::uint32_t* value) {
    if (!failed(selectRegister(reg, second)))
        lastResult = chip->GetProperty(RegisterData, value);
    return finishAccess();
}

DriverResult ButtonDevice::WriteRegister(std::uint8_t reg, std::uint8_t second,
                                         std::uint32_t* value) {
    if (!failed(selectRegister(reg, second)))
        lastResult = chip->SetProperty(RegisterData, value);
    return finishAccess();
}

DriverResult ButtonDevice::selectRegister(std::uint8_t reg, std::uint8_t second) {
    std::uint32_t address = (std::uint32_t(reg) << 8) | second;
    lastResult = chip->SetProperty(RegisterSelect, &address);
    return lastResult;
}

DriverResult ButtonDevice::finishAccess() {
    if (failed(lastResult)) {
        // Leave the driver with no register selected after a failed access.
        std::uint32_t none = 0;
        chip->SetProperty(RegisterSelect, &none);
    }
    return lastResult;
}

} // namespace snapvek
