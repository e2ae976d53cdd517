#pragma once

#include "snapbutton/ChipInterface.h"

#include <cstdint>
#include <memory>

namespace snapvek {

// The one open device: the bridge's chip interface and what was read from it at open.
class ButtonDevice {
public:
    static constexpr std::uint32_t RegisterSelect = 4101;
    static constexpr std::uint32_t RegisterData = 4102;
    static constexpr std::uint32_t Identification1 = 4155;
    static constexpr std::uint32_t Identification2 = 4135;
    static constexpr std::uint32_t Identification3 = 4136;
    static constexpr std::uint32_t Identification4 = 4124;

    std::unique_ptr<ChipInterface> chip;
    DriverResult lastResult = ResultOk;
    std::uint32_t identification1 = 0;
    std::uint32_t identification2 = 0;
    std::uint32_t identification3 = 0;
    std::uint32_t identification4 = 0;
    std::uint32_t chipFlag = 0;

    // Reads the four identification properties; their results do not matter.
    void readIdentification();

    DriverResult ReadRegister(std::uint8_t reg, std::uint8_t second, std::uint32_t* value);
    DriverResult WriteRegister(std::uint8_t reg, std::uint8_t second, std::uint32_t* value);

private:
    DriverResult selectRegister(std::uint8_t reg, std::uint8_t second);
    DriverResult finishAccess();
};

} // namespace snapvek
