#include "snapbutton/com/ComEnumeration.h"

#include "snapbutton/com/AdoptReference.h"
#include "snapbutton/com/ComEntry.h"

namespace snapvek {

ComEnumeration::ComEnumeration(IEnumMoniker* monikers)
    : monikers_(monikers) {}

ComEnumeration::~ComEnumeration() {
    monikers_->Release();
}

void ComEnumeration::reset() {
    monikers_->Reset();
}

std::unique_ptr<DeviceEntry> ComEnumeration::next() {
    IMoniker* moniker = nullptr;
    if (monikers_->Next(1, &moniker, nullptr) != S_OK || !moniker)
        return nullptr;
    return adoptReference<ComEntry>(moniker);
}

} // namespace snapvek
