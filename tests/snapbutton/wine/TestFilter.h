#pragma once

#include "snapbutton/com/IChipProperties.h"

#include <cstdint>

// A capture filter as the bridge driver offers it, reduced to what the library touches: a
// minimal IBaseFilter and, except for the plain kind, IChipProperties over an array of
// registers. Register 12 starts from SNAPVEK_TEST_REGISTER12; data reads fail while
// SNAPVEK_TEST_FAIL_READS is 1. It reports SNAPVEK_TEST_OBJECTS (filters alive),
// SNAPVEK_TEST_CREATED (kind of the last one created), SNAPVEK_TEST_SELECT (register select)
// and SNAPVEK_TEST_WRITE (the last register write, "0C=00000041").
class TestFilter : public IBaseFilter, public IChipProperties {
public:
    enum class Kind { Camera, Plain, Tuner };

    TestFilter(Kind kind, const CLSID& clsid);
    virtual ~TestFilter();

    static long alive();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD timeout, FILTER_STATE* state) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;

    HRESULT STDMETHODCALLTYPE Reserved() override;
    HRESULT STDMETHODCALLTYPE SetProperty(UINT32 id, UINT32* value) override;
    HRESULT STDMETHODCALLTYPE GetProperty(UINT32 id, UINT32* value) override;

private:
    Kind kind_;
    CLSID clsid_;
    LONG references_ = 1;
    UINT32 select_ = 0;
    UINT32 registers_[256] = {};
};
