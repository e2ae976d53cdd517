#pragma once

#include "snapbutton/FakeBridge.h"

#include <memory>
#include <optional>
#include <string>

// One device the fake layer lists in a category.
struct FakeDevice {
    std::optional<std::string> name; // none: the entry has no readable name
    bool binds = true;               // whether its filter can be created
    bool hasChip = true;             // whether the filter offers the chip interface
    std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>();
};

inline FakeDevice namedDevice(std::string name) {
    FakeDevice device;
    device.name = std::move(name);
    return device;
}
