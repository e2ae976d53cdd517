#include "snapbutton/v4l2/V4l2Enumeration.h"

#include "snapbutton/v4l2/FileHandle.h"
#include "snapbutton/v4l2/V4l2Entry.h"

#include <cstring>
#include <fcntl.h>
#include <linux/dvb/frontend.h>
#include <linux/videodev2.h>

namespace snapvek {

namespace {

// Kernel name fields need not be terminated when they are full.
template <std::size_t Size> std::string fieldText(const char (&field)[Size]) {
    return std::string(field, ::strnlen(field, Size));
}

template <std::size_t Size> std::string fieldText(const unsigned char (&field)[Size]) {
    return fieldText(reinterpret_cast<const char(&)[Size]>(field));
}

bool captureCardName(const std::string& node, std::string& name) {
    const FileHandle handle = FileHandle::open(node.c_str(), O_RDWR);
    v4l2_capability capability{};
    if (!handle.isValid() || handle.control(VIDIOC_QUERYCAP, &capability) != 0)
        return false;
    const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS)
                                   ? capability.device_caps
                                   : capability.capabilities;
    if (!(caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)))
        return false;
    name = fieldText(capability.card);
    return true;
}

bool frontendName(const std::string& node, std::string& name) {
    // Read-only opens do not take the frontend from a program that is tuning it.
    const FileHandle handle = FileHandle::open(node.c_str(), O_RDONLY);
    dvb_frontend_info info{};
    if (!handle.isValid() || handle.control(FE_GET_INFO, &info) != 0)
        return false;
    name = fieldText(info.name);
    return true;
}

} // namespace

V4l2Enumeration::V4l2Enumeration(DeviceCategory category, std::vector<std::string> nodes)
    : category_(category)
    , nodes_(std::move(nodes)) {}

void V4l2Enumeration::reset() {
    position_ = 0;
}

std::unique_ptr<DeviceEntry> V4l2Enumeration::next() {
    while (position_ < nodes_.size()) {
        const std::string& node = nodes_[position_++];
        std::string name;
        const bool ofCategory = category_ == DeviceCategory::VideoInput
                                    ? captureCardName(node, name)
                                    : frontendName(node, name);
        if (ofCategory)
            return std::make_unique<V4l2Entry>(category_, node, std::move(name));
    }
    return nullptr;
}

} // namespace snapvek
