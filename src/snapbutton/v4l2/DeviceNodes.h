#pragma once

#include <string>
#include <vector>

namespace snapvek {

// The device nodes of video capture and digital TV hardware, in the kernel's numbering order.
class DeviceNodes {
public:
    // /dev/videoN, by N.
    static std::vector<std::string> videoNodes();
    // /dev/dvb/adapterN/frontendM, by N then M.
    static std::vector<std::string> frontendNodes();
    // The video nodes that belong to the same hardware as a frontend node.
    static std::vector<std::string> videoNodesBeside(const std::string& frontendNode);
};

} // namespace snapvek
