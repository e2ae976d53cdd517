#include "snapbutton/v4l2/V4l2Entry.h"

#include "snapbutton/v4l2/DeviceNodes.h"
#include "snapbutton/v4l2/V4l2Filter.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace snapvek {

V4l2Entry::V4l2Entry(DeviceCategory category, std::string node, std::string name)
    : category_(category)
    , node_(std::move(node))
    , name_(std::move(name)) {}

bool V4l2Entry::friendlyName(char (&buffer)[FriendlyNameSize]) {
    const std::size_t length = std::min(name_.size(), FriendlyNameSize - 1);
    std::memcpy(buffer, name_.data(), length);
    buffer[length] = '\0';
    return true;
}

std::unique_ptr<DeviceFilter> V4l2Entry::bindToFilter() {
    if (category_ == DeviceCategory::VideoInput) {
        auto node = std::make_shared<FileHandle>(FileHandle::open(node_.c_str(), O_RDWR));
        if (!node->isValid())
            return nullptr;
        return std::make_unique<V4l2Filter>(node, std::vector<std::string>());
    }
    auto frontend = std::make_shared<FileHandle>(FileHandle::open(node_.c_str(), O_RDONLY));
    if (!frontend->isValid())
        return nullptr;
    // A frontend has no registers of its own; the bridge is reached through its video nodes.
    return std::make_unique<V4l2Filter>(frontend, DeviceNodes::videoNodesBeside(node_));
}

} // namespace snapvek
