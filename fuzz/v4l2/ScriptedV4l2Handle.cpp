// V4l2Handle for the fuzzer: instead of a driver, every ioctl is answered from the fuzzer's
// bytes, as a driver could answer it, hostile names and ranges included.
#include "ScriptedDriver.h"
#include "platform/capture/v4l2/V4l2Handle.h"

#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>

std::shared_ptr<V4l2Handle> V4l2Handle::open(const QString& path) {
    return std::shared_ptr<V4l2Handle>(new V4l2Handle(3, path));
}

V4l2Handle::~V4l2Handle() = default;

int V4l2Handle::ioctl(unsigned long request, void* argument) const {
    FuzzedDataProvider& driver = ScriptedDriver::bytes();
    // The first byte of each answer: refuse it (and how), or fill the structure.
    switch (driver.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        errno = ENOTTY;
        return -1;
    case 1:
        errno = EINVAL;
        return -1;
    default:
        break;
    }
    size_t size = 0;
    switch (request) {
    case VIDIOC_QUERY_EXT_CTRL:
        size = sizeof(v4l2_query_ext_ctrl);
        break;
    case VIDIOC_QUERYCTRL:
        size = sizeof(v4l2_queryctrl);
        break;
    case VIDIOC_QUERYMENU:
        size = sizeof(v4l2_querymenu);
        break;
    case VIDIOC_G_CTRL:
    case VIDIOC_S_CTRL:
        size = sizeof(v4l2_control);
        break;
    default:
        errno = ENOTTY;
        return -1;
    }
    const std::vector<std::uint8_t> answer = driver.ConsumeBytes<std::uint8_t>(size);
    if (answer.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::memcpy(argument, answer.data(), answer.size());
    return 0;
}
