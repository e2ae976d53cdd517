#pragma once

namespace snapvek {

// The two device categories searched for the bridge, in the order they are searched.
enum class DeviceCategory {
    VideoInput,  // capture devices
    BdaReceiver, // digital TV receiver components
};

} // namespace snapvek
