#pragma once

#include "snapbutton/DriverResult.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The registers and properties of one fake bridge chip, with scripted failures and a log of
// every driver call.
struct FakeBridge {
    std::map<std::uint8_t, std::uint32_t> registers;
    std::map<std::uint32_t, std::uint32_t> properties; // identification properties
    std::uint32_t address = 0;
    int failingSelects = 0;    // coming register selects (not resets to 0) that fail
    int failingDataReads = 0;  // coming register data reads that fail
    int failingDataWrites = 0; // coming register data writes that fail
    bool failIdentification = false;
    std::vector<std::string> calls; // "set 4101 3073", "get 4102", ...

    snapvek::DriverResult set(std::uint32_t id, std::uint32_t value);
    snapvek::DriverResult get(std::uint32_t id, std::uint32_t* value);
};
