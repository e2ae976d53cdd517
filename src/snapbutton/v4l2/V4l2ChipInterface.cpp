#include "snapbutton/v4l2/V4l2ChipInterface.h"

#include "snapbutton/ButtonDevice.h"

#include <linux/videodev2.h>

namespace snapvek {

namespace {

// An errno value in the driver result convention, as Windows wraps its own error codes.
DriverResult resultFromErrno(int error) {
    return static_cast<DriverResult>(0x80070000u | (static_cast<std::uint32_t>(error) & 0xFFFFu));
}

v4l2_dbg_register bridgeRegister(std::uint32_t address) {
    v4l2_dbg_register access{};
    access.match.type = V4L2_CHIP_MATCH_BRIDGE;
    access.match.addr = 0;
    access.reg = (address >> 8) & 0xFF;
    return access;
}

} // namespace

V4l2ChipInterface::V4l2ChipInterface(std::shared_ptr<FileHandle> node)
    : node_(std::move(node)) {}

bool V4l2ChipInterface::isOffered(const FileHandle& node) {
    v4l2_dbg_chip_info info{};
    info.match.type = V4L2_CHIP_MATCH_BRIDGE;
    info.match.addr = 0;
    if (node.control(VIDIOC_DBG_G_CHIP_INFO, &info) != 0)
        return false;
    const std::uint32_t both = V4L2_CHIP_FL_READABLE | V4L2_CHIP_FL_WRITABLE;
    return (info.flags & both) == both;
}

DriverResult V4l2ChipInterface::SetProperty(std::uint32_t id, std::uint32_t* value) {
    if (!value)
        return ResultInvalidArgument;
    if (id == ButtonDevice::RegisterSelect) {
        address_ = *value;
        return ResultOk;
    }
    if (id != ButtonDevice::RegisterData)
        return ResultNotImplemented;
    v4l2_dbg_register access = bridgeRegister(address_);
    access.val = *value;
    const int error = node_->control(VIDIOC_DBG_S_REGISTER, &access);
    return error ? resultFromErrno(error) : ResultOk;
}

DriverResult V4l2ChipInterface::GetProperty(std::uint32_t id, std::uint32_t* value) {
    if (!value)
        return ResultInvalidArgument;
    if (id == ButtonDevice::RegisterSelect) {
        *value = address_;
        return ResultOk;
    }
    if (id != ButtonDevice::RegisterData)
        return ResultNotImplemented;
    v4l2_dbg_register access = bridgeRegister(address_);
    const int error = node_->control(VIDIOC_DBG_G_REGISTER, &access);
    if (error)
        return resultFromErrno(error);
    *value = static_cast<std::uint32_t>(access.val);
    return ResultOk;
}

} // namespace snapvek
