#include "snapbutton/com/ComFilter.h"

#include "snapbutton/com/AdoptReference.h"
#include "snapbutton/com/ComChipInterface.h"

namespace snapvek {

ComFilter::ComFilter(IBaseFilter* filter)
    : filter_(filter) {}

ComFilter::~ComFilter() {
    filter_->Release();
}

std::unique_ptr<ChipInterface> ComFilter::queryChipInterface() {
    IChipProperties* chip = nullptr;
    if (FAILED(filter_->QueryInterface(IID_IChipProperties, reinterpret_cast<void**>(&chip))) ||
        !chip)
        return nullptr;
    return adoptReference<ComChipInterface>(chip);
}

} // namespace snapvek
