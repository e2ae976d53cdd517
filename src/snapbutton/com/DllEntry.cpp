// The library's load and unload entry: nothing to do, and in particular an open device stays
// open when the library is unloaded.
#include "snapbutton/com/ComHeaders.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
