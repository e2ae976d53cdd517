#pragma once

#include "snapbutton/ChipInterface.h"
#include "snapbutton/v4l2/FileHandle.h"

#include <memory>

namespace snapvek {

// The bridge chip's registers through the driver's debug register access. The register select
// property chooses the register (bits 8 to 15 of the address word); the data property reads or
// writes it. Other properties are not offered.
class V4l2ChipInterface : public ChipInterface {
public:
    explicit V4l2ChipInterface(std::shared_ptr<FileHandle> node);

    // Whether the node's driver offers reading and writing the bridge's registers.
    static bool isOffered(const FileHandle& node);

    DriverResult SetProperty(std::uint32_t id, std::uint32_t* value) override;
    DriverResult GetProperty(std::uint32_t id, std::uint32_t* value) override;

private:
    std::shared_ptr<FileHandle> node_;
    std::uint32_t address_ = 0;
};

} // namespace snapvek
