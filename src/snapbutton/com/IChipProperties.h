#pragma once

#include "snapbutton/com/ComHeaders.h"

// The bridge driver's private property interface on its capture filter.
inline constexpr GUID IID_IChipProperties = // {846A4C4E-76D8-42EC-A333-121F365A4DA8}
    {0x846A4C4E, 0x76D8, 0x42EC, {0xA3, 0x33, 0x12, 0x1F, 0x36, 0x5A, 0x4D, 0xA8}};

struct IChipProperties : public IUnknown {
    // The driver's first method; the library never calls it.
    virtual HRESULT STDMETHODCALLTYPE Reserved() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProperty(UINT32 id, UINT32* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(UINT32 id, UINT32* value) = 0;
};
