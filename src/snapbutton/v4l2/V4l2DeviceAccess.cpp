#include "snapbutton/v4l2/V4l2DeviceAccess.h"

#include "snapbutton/v4l2/DeviceNodes.h"
#include "snapbutton/v4l2/V4l2Enumeration.h"

namespace snapvek {

namespace {
thread_local int initialised = 0;
} // namespace

DeviceAccess& platformDeviceAccess() {
    // Never destroyed, like the library's device record.
    static auto* access = new V4l2DeviceAccess;
    return *access;
}

void V4l2DeviceAccess::initialise() {
    ++initialised;
}

void V4l2DeviceAccess::uninitialise() {
    if (initialised > 0)
        --initialised;
}

std::unique_ptr<DeviceEnumeration> V4l2DeviceAccess::enumerate(DeviceCategory category) {
    if (initialised == 0)
        return nullptr;
    std::vector<std::string> nodes = category == DeviceCategory::VideoInput
                                         ? DeviceNodes::videoNodes()
                                         : DeviceNodes::frontendNodes();
    // An empty category has no enumeration at all.
    if (nodes.empty())
        return nullptr;
    return std::make_unique<V4l2Enumeration>(category, std::move(nodes));
}

} // namespace snapvek
