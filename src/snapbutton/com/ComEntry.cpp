#include "snapbutton/com/ComEntry.h"

#include "snapbutton/com/AdoptReference.h"
#include "snapbutton/com/ComFilter.h"
#include "snapbutton/com/DeviceGuids.h"

#include <cstring>
#include <memory>
#include <new>

namespace snapvek {

namespace {

// Converts to the ANSI code page. A name too long for the buffer keeps the part that fits.
bool toAnsi(const wchar_t* text, char (&buffer)[FriendlyNameSize]) {
    if (!text) {
        buffer[0] = '\0';
        return true;
    }
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, FriendlyNameSize, nullptr, nullptr) > 0)
        return true;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    std::unique_ptr<char[]> whole(new (std::nothrow) char[needed]);
    if (!whole ||
        WideCharToMultiByte(CP_ACP, 0, text, -1, whole.get(), needed, nullptr, nullptr) <= 0)
        return false;
    std::memcpy(buffer, whole.get(), FriendlyNameSize - 1);
    buffer[FriendlyNameSize - 1] = '\0';
    return true;
}

} // namespace

ComEntry::ComEntry(IMoniker* moniker)
    : moniker_(moniker) {}

ComEntry::~ComEntry() {
    moniker_->Release();
}

bool ComEntry::friendlyName(char (&buffer)[FriendlyNameSize]) {
    IPropertyBag* bag = nullptr;
    if (FAILED(moniker_->BindToStorage(nullptr, nullptr, com::PropertyBagInterface,
                                       reinterpret_cast<void**>(&bag))) ||
        !bag)
        return false;
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = nullptr;
    bool named = false;
    if (bag->Read(L"FriendlyName", &value, nullptr) == S_OK && V_VT(&value) == VT_BSTR)
        named = toAnsi(V_BSTR(&value), buffer);
    // Frees the string whatever type the bag handed back.
    VariantClear(&value);
    bag->Release();
    return named;
}

std::unique_ptr<DeviceFilter> ComEntry::bindToFilter() {
    IBaseFilter* filter = nullptr;
    if (FAILED(moniker_->BindToObject(nullptr, nullptr, com::BaseFilterInterface,
                                      reinterpret_cast<void**>(&filter))) ||
        !filter)
        return nullptr;
    return adoptReference<ComFilter>(filter);
}

} // namespace snapvek
