// The test COM server's entry points: one class factory per registered filter class.
#include "TestClassFactory.h"

namespace {

// {B3C1F0A2-5D6E-4F70-9A81-2C3D4E5F6071}, ...72, ...73: as in test-filter.reg.
constexpr CLSID CameraClass = {
    0xB3C1F0A2, 0x5D6E, 0x4F70, {0x9A, 0x81, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71}};
constexpr CLSID PlainClass = {
    0xB3C1F0A2, 0x5D6E, 0x4F70, {0x9A, 0x81, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x72}};
constexpr CLSID TunerClass = {
    0xB3C1F0A2, 0x5D6E, 0x4F70, {0x9A, 0x81, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x73}};

TestClassFactory cameraFactory(TestFilter::Kind::Camera, CameraClass);
TestClassFactory plainFactory(TestFilter::Kind::Plain, PlainClass);
TestClassFactory tunerFactory(TestFilter::Kind::Tuner, TunerClass);

} // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    TestClassFactory* factory = nullptr;
    if (IsEqualCLSID(clsid, CameraClass))
        factory = &cameraFactory;
    else if (IsEqualCLSID(clsid, PlainClass))
        factory = &plainFactory;
    else if (IsEqualCLSID(clsid, TunerClass))
        factory = &tunerFactory;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(iid, object);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() {
    return (TestFilter::alive() == 0 && TestClassFactory::locks() == 0) ? S_OK : S_FALSE;
}
