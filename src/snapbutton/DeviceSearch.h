#pragma once

#include "snapbutton/DeviceAccess.h"

#include <array>
#include <memory>

namespace snapvek {

// Finds the bridge's filter by friendly name: the wanted name must be the friendly name or a
// prefix of it, case significant.
class DeviceSearch {
public:
    // The bridge names tried when the wanted name is not found, first hit wins.
    static const std::array<const char*, 17> FallbackNames;

    explicit DeviceSearch(DeviceAccess& access);

    std::unique_ptr<DeviceFilter> FindInCategory(DeviceCategory category, const char* wanted);
    std::unique_ptr<DeviceFilter> FindByName(const char* wanted);
    std::unique_ptr<DeviceFilter> FindFallback();

private:
    DeviceAccess& access_;
};

} // namespace snapvek
