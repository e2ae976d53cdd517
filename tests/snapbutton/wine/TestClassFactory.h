#pragma once

#include "TestFilter.h"

// Creates test filters of one kind; lives as long as the module.
class TestClassFactory : public IClassFactory {
public:
    TestClassFactory(TestFilter::Kind kind, const CLSID& clsid);

    static long locks();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    TestFilter::Kind kind_;
    CLSID clsid_;
};
