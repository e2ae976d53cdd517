#include "snapbutton/FakeDeviceAccess.h"

#include <algorithm>
#include <cstring>

using namespace snapvek;

namespace {

// Counts itself in the layer's live objects for as long as it exists.
class Counted {
public:
    explicit Counted(FakeDeviceAccess& access)
        : access_(access) {
        ++access_.liveObjects;
    }
    ~Counted() { --access_.liveObjects; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

protected:
    FakeDeviceAccess& access_;
};

class FakeChip : public ChipInterface, private Counted {
public:
    FakeChip(FakeDeviceAccess& access, std::shared_ptr<FakeBridge> bridge)
        : Counted(access)
        , bridge_(std::move(bridge)) {}
    DriverResult SetProperty(std::uint32_t id, std::uint32_t* value) override {
        return bridge_->set(id, *value);
    }
    DriverResult GetProperty(std::uint32_t id, std::uint32_t* value) override {
        return bridge_->get(id, value);
    }

private:
    std::shared_ptr<FakeBridge> bridge_;
};

class FakeFilter : public DeviceFilter, private Counted {
public:
    FakeFilter(FakeDeviceAccess& access, const FakeDevice& device)
        : Counted(access)
        , device_(device) {}
    std::unique_ptr<ChipInterface> queryChipInterface() override {
        if (!device_.hasChip)
            return nullptr;
        return std::make_unique<FakeChip>(access_, device_.bridge);
    }

private:
    FakeDevice device_;
};

class FakeEntry : public DeviceEntry, private Counted {
public:
    FakeEntry(FakeDeviceAccess& access, const FakeDevice& device, std::string label)
        : Counted(access)
        , device_(device)
        , label_(std::move(label)) {}
    bool friendlyName(char (&buffer)[FriendlyNameSize]) override {
        access_.log.push_back("name " + label_);
        if (!device_.name)
            return false;
        // Like a code-page conversion short of room: the buffer is filled, unterminated.
        const std::size_t length = std::min(device_.name->size() + 1, FriendlyNameSize);
        std::memcpy(buffer, device_.name->c_str(), length);
        return true;
    }
    std::unique_ptr<DeviceFilter> bindToFilter() override {
        access_.log.push_back("bind " + label_);
        if (!device_.binds)
            return nullptr;
        access_.bound.push_back(device_.name.value_or(""));
        return std::make_unique<FakeFilter>(access_, device_);
    }

private:
    FakeDevice device_;
    std::string label_;
};

class FakeEnumeration : public DeviceEnumeration, private Counted {
public:
    FakeEnumeration(FakeDeviceAccess& access, const std::vector<FakeDevice>& devices,
                    std::string category)
        : Counted(access)
        , devices_(devices)
        , category_(std::move(category)) {}
    void reset() override { position_ = 0; }
    std::unique_ptr<DeviceEntry> next() override {
        if (position_ >= devices_.size())
            return nullptr;
        const FakeDevice& device = devices_[position_++];
        return std::make_unique<FakeEntry>(access_, device,
                                           category_ + " " + device.name.value_or("(unnamed)"));
    }

private:
    std::vector<FakeDevice> devices_;
    std::string category_;
    std::size_t position_ = 0;
};

} // namespace

void FakeDeviceAccess::initialise() {
    ++initialised;
    ++initialiseCalls;
}

void FakeDeviceAccess::uninitialise() {
    --initialised;
    ++uninitialiseCalls;
}

std::unique_ptr<DeviceEnumeration> FakeDeviceAccess::enumerate(DeviceCategory category) {
    const bool video = category == DeviceCategory::VideoInput;
    log.push_back(video ? "enumerate video" : "enumerate bda");
    const std::vector<FakeDevice>& devices = video ? videoInputs : receivers;
    // An empty category gives no enumeration, as the system enumerator does.
    if (devices.empty())
        return nullptr;
    return std::make_unique<FakeEnumeration>(*this, devices, video ? "video" : "bda");
}

int FakeDeviceAccess::enumerations() const {
    return int(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("enumerate", 0) == 0;
    }));
}
