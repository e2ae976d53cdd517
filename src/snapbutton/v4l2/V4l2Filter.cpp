#include "snapbutton/v4l2/V4l2Filter.h"

#include "snapbutton/v4l2/V4l2ChipInterface.h"

#include <fcntl.h>

namespace snapvek {

V4l2Filter::V4l2Filter(std::shared_ptr<FileHandle> node, std::vector<std::string> bridgeNodes)
    : node_(std::move(node))
    , bridgeNodes_(std::move(bridgeNodes)) {}

std::unique_ptr<ChipInterface> V4l2Filter::queryChipInterface() {
    if (bridgeNodes_.empty()) {
        if (!V4l2ChipInterface::isOffered(*node_))
            return nullptr;
        return std::make_unique<V4l2ChipInterface>(node_);
    }
    for (const std::string& path : bridgeNodes_) {
        auto bridge = std::make_shared<FileHandle>(FileHandle::open(path.c_str(), O_RDWR));
        if (bridge->isValid() && V4l2ChipInterface::isOffered(*bridge))
            return std::make_unique<V4l2ChipInterface>(bridge);
    }
    return nullptr;
}

} // namespace snapvek
