#include "snapbutton/com/ComChipInterface.h"

namespace snapvek {

ComChipInterface::ComChipInterface(IChipProperties* chip)
    : chip_(chip) {}

ComChipInterface::~ComChipInterface() {
    chip_->Release();
}

DriverResult ComChipInterface::SetProperty(std::uint32_t id, std::uint32_t* value) {
    return chip_->SetProperty(id, value);
}

DriverResult ComChipInterface::GetProperty(std::uint32_t id, std::uint32_t* value) {
    return chip_->GetProperty(id, value);
}

} // namespace snapvek
