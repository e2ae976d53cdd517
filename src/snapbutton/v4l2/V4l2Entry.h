#pragma once

#include "snapbutton/DeviceCategory.h"
#include "snapbutton/DeviceEntry.h"

#include <string>

namespace snapvek {

// A capture node or frontend found by the enumeration, with the name it gave.
class V4l2Entry : public DeviceEntry {
public:
    V4l2Entry(DeviceCategory category, std::string node, std::string name);

    bool friendlyName(char (&buffer)[FriendlyNameSize]) override;
    std::unique_ptr<DeviceFilter> bindToFilter() override;

private:
    DeviceCategory category_;
    std::string node_;
    std::string name_;
};

} // namespace snapvek
