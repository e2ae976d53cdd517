#include "snapbutton/SnapButton.h"

#include "snapbutton/DeviceSearch.h"

namespace snapvek {

namespace {

// Balances one initialise, unless the open device takes over the duty of uninitialising.
class InitialisedScope {
public:
    explicit InitialisedScope(DeviceAccess& access)
        : access_(access) {
        access_.initialise();
    }
    ~InitialisedScope() {
        if (!kept_)
            access_.uninitialise();
    }
    InitialisedScope(const InitialisedScope&) = delete;
    InitialisedScope& operator=(const InitialisedScope&) = delete;
    void keep() { kept_ = true; }

private:
    DeviceAccess& access_;
    bool kept_ = false;
};

} // namespace

SnapButton::SnapButton(DeviceAccess& access)
    : access_(access) {}

std::int32_t SnapButton::open(const char* wanted) {
    if (device_) {
        close();
        return 0;
    }
    // No name to look for means no device; nothing is initialised.
    if (!wanted)
        return 0;

    InitialisedScope initialised(access_);
    auto device = std::make_unique<ButtonDevice>();
    DeviceSearch search(access_);
    std::unique_ptr<DeviceFilter> filter = search.FindByName(wanted);
    if (!filter)
        filter = search.FindFallback();
    if (!filter)
        return 0;
    // The chip interface keeps the driver object alive without the filter.
    device->chip = filter->queryChipInterface();
    filter.reset();
    if (!device->chip)
        return 0;
    device->readIdentification();

    device_ = std::move(device);
    initialised.keep();
    return 1;
}

std::int32_t SnapButton::poll() {
    if (!device_)
        return 0;
    std::uint32_t value = 0;
    if (failed(device_->ReadRegister(LatchRegister, 1, &value)))
        return 0;
    if (!(value & LatchBit))
        return 0;
    value &= ~LatchBit;
    device_->WriteRegister(LatchRegister, 1, &value);
    return 1;
}

std::int32_t SnapButton::close() {
    if (!device_)
        return 0;
    device_->chip.reset();
    device_.reset();
    access_.uninitialise();
    return 0;
}

} // namespace snapvek
