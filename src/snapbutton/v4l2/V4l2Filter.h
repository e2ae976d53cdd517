#pragma once

#include "snapbutton/DeviceFilter.h"
#include "snapbutton/v4l2/FileHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace snapvek {

// An opened device node. Its bridge registers are reached through the node itself, or, for a
// frontend, through the video nodes of the same hardware.
class V4l2Filter : public DeviceFilter {
public:
    V4l2Filter(std::shared_ptr<FileHandle> node, std::vector<std::string> bridgeNodes);

    std::unique_ptr<ChipInterface> queryChipInterface() override;

private:
    std::shared_ptr<FileHandle> node_;
    std::vector<std::string> bridgeNodes_;
};

} // namespace snapvek
