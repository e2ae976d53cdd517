#pragma once

#include "snapbutton/DeviceFilter.h"
#include "snapbutton/com/ComHeaders.h"

namespace snapvek {

// A device's DirectShow filter; owns one reference.
class ComFilter : public DeviceFilter {
public:
    explicit ComFilter(IBaseFilter* filter);
    ~ComFilter() override;
    ComFilter(const ComFilter&) = delete;
    ComFilter& operator=(const ComFilter&) = delete;

    std::unique_ptr<ChipInterface> queryChipInterface() override;

private:
    IBaseFilter* filter_;
};

} // namespace snapvek
