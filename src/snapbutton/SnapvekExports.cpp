// The library's three exports, bound by name by the program.
#include "snapbutton/PlatformDeviceAccess.h"
#include "snapbutton/SnapButton.h"

#include <cstdint>

#if defined(_WIN32)
#define SNAPVEK_EXPORT extern "C" __declspec(dllexport)
#else
#define SNAPVEK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Never destroyed: unloading the library must not close an open device.
snapvek::SnapButton& button() {
    static auto* instance = new snapvek::SnapButton(snapvek::platformDeviceAccess());
    return *instance;
}

} // namespace

// Open: the wanted device name, 8-bit text in the ANSI code page.
SNAPVEK_EXPORT std::int32_t wurtihblsyrix123(const char* wanted) {
    try {
        return button().open(wanted);
    } catch (...) {
        return 0;
    }
}

// Poll.
SNAPVEK_EXPORT std::int32_t fduwhgowhsdjfi() {
    try {
        return button().poll();
    } catch (...) {
        return 0;
    }
}

// Close.
SNAPVEK_EXPORT std::int32_t owughbsvowhgnl2() {
    try {
        return button().close();
    } catch (...) {
        return 0;
    }
}
