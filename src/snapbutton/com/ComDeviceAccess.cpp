#include "snapbutton/com/ComDeviceAccess.h"

#include "snapbutton/com/AdoptReference.h"
#include "snapbutton/com/ComEnumeration.h"
#include "snapbutton/com/DeviceGuids.h"

namespace snapvek {

DeviceAccess& platformDeviceAccess() {
    // Never destroyed, like the library's device record.
    static auto* access = new ComDeviceAccess;
    return *access;
}

void ComDeviceAccess::initialise() {
    CoInitialize(nullptr);
}

void ComDeviceAccess::uninitialise() {
    CoUninitialize();
}

std::unique_ptr<DeviceEnumeration> ComDeviceAccess::enumerate(DeviceCategory category) {
    ICreateDevEnum* devices = nullptr;
    if (FAILED(CoCreateInstance(com::SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                com::CreateDevEnumInterface, reinterpret_cast<void**>(&devices))) ||
        !devices)
        return nullptr;
    const GUID& id = category == DeviceCategory::VideoInput ? com::VideoInputDeviceCategory
                                                            : com::BdaReceiverComponentCategory;
    IEnumMoniker* monikers = nullptr;
    const HRESULT created = devices->CreateClassEnumerator(id, &monikers, 0);
    devices->Release();
    // An empty category answers S_FALSE without an enumerator.
    if (FAILED(created) || !monikers)
        return nullptr;
    return adoptReference<ComEnumeration>(monikers);
}

} // namespace snapvek
