#include "snapbutton/FakeBridge.h"

#include "snapbutton/ButtonDevice.h"

using snapvek::ButtonDevice;
using snapvek::DriverResult;

namespace {
bool consume(int& failures) {
    if (failures <= 0)
        return false;
    --failures;
    return true;
}
} // namespace

DriverResult FakeBridge::set(std::uint32_t id, std::uint32_t value) {
    calls.push_back("set " + std::to_string(id) + " " + std::to_string(value));
    if (id == ButtonDevice::RegisterSelect) {
        if (value != 0 && consume(failingSelects))
            return snapvek::ResultFailed;
        address = value;
        return snapvek::ResultOk;
    }
    if (id == ButtonDevice::RegisterData) {
        if (consume(failingDataWrites))
            return snapvek::ResultFailed;
        registers[std::uint8_t(address >> 8)] = value;
        return snapvek::ResultOk;
    }
    return snapvek::ResultNotImplemented;
}

DriverResult FakeBridge::get(std::uint32_t id, std::uint32_t* value) {
    calls.push_back("get " + std::to_string(id));
    if (id == ButtonDevice::RegisterData) {
        if (consume(failingDataReads))
            return snapvek::ResultFailed;
        *value = registers[std::uint8_t(address >> 8)];
        return snapvek::ResultOk;
    }
    if (failIdentification)
        return snapvek::ResultFailed;
    *value = properties[id];
    return snapvek::ResultOk;
}
