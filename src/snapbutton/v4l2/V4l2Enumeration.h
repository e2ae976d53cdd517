#pragma once

#include "snapbutton/DeviceCategory.h"
#include "snapbutton/DeviceEnumeration.h"

#include <string>
#include <vector>

namespace snapvek {

// Walks device nodes, yielding those that are of the category: capture nodes named by their
// card, or frontends named by their frontend name.
class V4l2Enumeration : public DeviceEnumeration {
public:
    V4l2Enumeration(DeviceCategory category, std::vector<std::string> nodes);

    void reset() override;
    std::unique_ptr<DeviceEntry> next() override;

private:
    DeviceCategory category_;
    std::vector<std::string> nodes_;
    std::size_t position_ = 0;
};

} // namespace snapvek
