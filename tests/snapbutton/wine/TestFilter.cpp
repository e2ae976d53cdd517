#include "TestFilter.h"

#include "TestEnvironment.h"

#include <cstdio>
#include <string>

namespace {

LONG filters = 0;

void reportAlive() {
    testenv::set("SNAPVEK_TEST_OBJECTS", std::to_string(filters));
}

std::string hex(UINT32 value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

const char* kindName(TestFilter::Kind kind) {
    switch (kind) {
    case TestFilter::Kind::Camera:
        return "camera";
    case TestFilter::Kind::Plain:
        return "plain";
    case TestFilter::Kind::Tuner:
        return "tuner";
    }
    return "";
}

} // namespace

TestFilter::TestFilter(Kind kind, const CLSID& clsid)
    : kind_(kind)
    , clsid_(clsid) {
    registers_[12] = UINT32(testenv::number("SNAPVEK_TEST_REGISTER12", 0));
    InterlockedIncrement(&filters);
    reportAlive();
    testenv::set("SNAPVEK_TEST_CREATED", kindName(kind));
}

TestFilter::~TestFilter() {
    InterlockedDecrement(&filters);
    reportAlive();
}

long TestFilter::alive() {
    return filters;
}

HRESULT TestFilter::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist) ||
        IsEqualIID(iid, IID_IMediaFilter) || IsEqualIID(iid, IID_IBaseFilter))
        *object = static_cast<IBaseFilter*>(this);
    else if (IsEqualIID(iid, IID_IChipProperties) && kind_ != Kind::Plain)
        *object = static_cast<IChipProperties*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG TestFilter::AddRef() {
    return ULONG(InterlockedIncrement(&references_));
}

ULONG TestFilter::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return ULONG(left);
}

HRESULT TestFilter::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = clsid_;
    return S_OK;
}

HRESULT TestFilter::Stop() {
    return S_OK;
}

HRESULT TestFilter::Pause() {
    return S_OK;
}

HRESULT TestFilter::Run(REFERENCE_TIME) {
    return S_OK;
}

HRESULT TestFilter::GetState(DWORD, FILTER_STATE* state) {
    if (!state)
        return E_POINTER;
    *state = State_Stopped;
    return S_OK;
}

HRESULT TestFilter::SetSyncSource(IReferenceClock*) {
    return S_OK;
}

HRESULT TestFilter::GetSyncSource(IReferenceClock** clock) {
    if (!clock)
        return E_POINTER;
    *clock = nullptr;
    return S_OK;
}

HRESULT TestFilter::EnumPins(IEnumPins**) {
    return E_NOTIMPL;
}

HRESULT TestFilter::FindPin(LPCWSTR, IPin**) {
    return E_NOTIMPL;
}

HRESULT TestFilter::QueryFilterInfo(FILTER_INFO*) {
    return E_NOTIMPL;
}

HRESULT TestFilter::JoinFilterGraph(IFilterGraph*, LPCWSTR) {
    return E_NOTIMPL;
}

HRESULT TestFilter::QueryVendorInfo(LPWSTR*) {
    return E_NOTIMPL;
}

HRESULT TestFilter::Reserved() {
    return E_NOTIMPL;
}

HRESULT TestFilter::SetProperty(UINT32 id, UINT32* value) {
    if (!value)
        return E_POINTER;
    if (id == 4101) {
        select_ = *value;
        testenv::set("SNAPVEK_TEST_SELECT", hex(select_, 8));
        return S_OK;
    }
    if (id == 4102) {
        const UINT32 reg = (select_ >> 8) & 0xFF;
        registers_[reg] = *value;
        testenv::set("SNAPVEK_TEST_WRITE", hex(reg, 2) + "=" + hex(*value, 8));
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT TestFilter::GetProperty(UINT32 id, UINT32* value) {
    if (!value)
        return E_POINTER;
    switch (id) {
    case 4102:
        if (testenv::get("SNAPVEK_TEST_FAIL_READS") == "1")
            return E_FAIL;
        *value = registers_[(select_ >> 8) & 0xFF];
        return S_OK;
    case 4124:
        *value = '4';
        return S_OK;
    case 4155:
    case 4135:
    case 4136:
        *value = id;
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}
