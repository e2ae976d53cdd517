#pragma once

#include "snapbutton/DeviceEnumeration.h"
#include "snapbutton/com/ComHeaders.h"

namespace snapvek {

// A category's moniker enumerator; owns one reference.
class ComEnumeration : public DeviceEnumeration {
public:
    explicit ComEnumeration(IEnumMoniker* monikers);
    ~ComEnumeration() override;
    ComEnumeration(const ComEnumeration&) = delete;
    ComEnumeration& operator=(const ComEnumeration&) = delete;

    void reset() override;
    std::unique_ptr<DeviceEntry> next() override;

private:
    IEnumMoniker* monikers_;
};

} // namespace snapvek
