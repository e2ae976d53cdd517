#include "TestClassFactory.h"

#include <new>

namespace {
LONG serverLocks = 0;
} // namespace

TestClassFactory::TestClassFactory(TestFilter::Kind kind, const CLSID& clsid)
    : kind_(kind)
    , clsid_(clsid) {}

long TestClassFactory::locks() {
    return serverLocks;
}

HRESULT TestClassFactory::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TestClassFactory::AddRef() {
    return 2;
}

ULONG TestClassFactory::Release() {
    return 1;
}

HRESULT TestClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* filter = new (std::nothrow) TestFilter(kind_, clsid_);
    if (!filter)
        return E_OUTOFMEMORY;
    const HRESULT result = filter->QueryInterface(iid, object);
    filter->Release();
    return result;
}

HRESULT TestClassFactory::LockServer(BOOL lock) {
    if (lock)
        InterlockedIncrement(&serverLocks);
    else
        InterlockedDecrement(&serverLocks);
    return S_OK;
}
