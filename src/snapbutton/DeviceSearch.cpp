#include "snapbutton/DeviceSearch.h"

#include <cstring>

namespace snapvek {

// The order is not numeric, and it matters: the first name found wins.
const std::array<const char*, 17> DeviceSearch::FallbackNames = {
    "USB 2800 Device", "USB 2801 Device", "USB 2840 Device", "USB 2841 Device", "USB 2820 Device",
    "USB 2821 Device", "USB 2860 Device", "USB 2861 Device", "USB 2862 Device", "USB 2863 Device",
    "USB 2880 Device", "USB 2881 Device", "USB 2882 Device", "USB 2883 Device", "USB 2870 Device",
    "USB 2873 Device", "USB 2901 Device",
};

DeviceSearch::DeviceSearch(DeviceAccess& access)
    : access_(access) {}

std::unique_ptr<DeviceFilter> DeviceSearch::FindInCategory(DeviceCategory category,
                                                           const char* wanted) {
    if (!wanted)
        return nullptr;
    std::unique_ptr<DeviceEnumeration> entries = access_.enumerate(category);
    if (!entries)
        return nullptr;
    entries->reset();
    const std::size_t wantedLength = std::strlen(wanted);
    while (std::unique_ptr<DeviceEntry> entry = entries->next()) {
        char name[FriendlyNameSize] = {};
        const bool named = entry->friendlyName(name);
        // A conversion that ran out of room may leave the buffer unterminated.
        name[FriendlyNameSize - 1] = '\0';
        if (!named || std::strncmp(wanted, name, wantedLength) != 0)
            continue;
        if (std::unique_ptr<DeviceFilter> filter = entry->bindToFilter())
            return filter;
    }
    return nullptr;
}

std::unique_ptr<DeviceFilter> DeviceSearch::FindByName(const char* wanted) {
    if (std::unique_ptr<DeviceFilter> filter = FindInCategory(DeviceCategory::VideoInput, wanted))
        return filter;
    return FindInCategory(DeviceCategory::BdaReceiver, wanted);
}

std::unique_ptr<DeviceFilter> DeviceSearch::FindFallback() {
    for (const char* name : FallbackNames) {
        if (std::unique_ptr<DeviceFilter> filter = FindByName(name))
            return filter;
    }
    return nullptr;
}

} // namespace snapvek
