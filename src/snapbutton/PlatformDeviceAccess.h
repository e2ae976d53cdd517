#pragma once

#include "snapbutton/DeviceAccess.h"

namespace snapvek {

// The operating system's device access, provided by the backend the library is built with.
DeviceAccess& platformDeviceAccess();

} // namespace snapvek
