#pragma once

#include "snapbutton/DeviceEntry.h"
#include "snapbutton/com/ComHeaders.h"

namespace snapvek {

// One device moniker; owns one reference.
class ComEntry : public DeviceEntry {
public:
    explicit ComEntry(IMoniker* moniker);
    ~ComEntry() override;
    ComEntry(const ComEntry&) = delete;
    ComEntry& operator=(const ComEntry&) = delete;

    bool friendlyName(char (&buffer)[FriendlyNameSize]) override;
    std::unique_ptr<DeviceFilter> bindToFilter() override;

private:
    IMoniker* moniker_;
};

} // namespace snapvek
