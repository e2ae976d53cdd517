#include "snapbutton/v4l2/DeviceNodes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <utility>

namespace snapvek {

namespace {

// The number after prefix in name, or -1 when name is not prefix followed by digits only.
long numberAfter(const char* name, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || name[length] == '\0')
        return -1;
    char* end = nullptr;
    const long number = std::strtol(name + length, &end, 10);
    return (*end == '\0' && number >= 0) ? number : -1;
}

// The entries of folder named prefix + number, sorted by number.
std::vector<std::pair<long, std::string>> numbered(const std::string& folder, const char* prefix) {
    std::vector<std::pair<long, std::string>> found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const long number = numberAfter(entry->d_name, prefix);
            if (number >= 0)
                found.emplace_back(number, entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

} // namespace

std::vector<std::string> DeviceNodes::videoNodes() {
    std::vector<std::string> nodes;
    for (const auto& [number, name] : numbered("/dev", "video"))
        nodes.push_back("/dev/" + name);
    return nodes;
}

std::vector<std::string> DeviceNodes::frontendNodes() {
    std::vector<std::string> nodes;
    for (const auto& [adapter, adapterName] : numbered("/dev/dvb", "adapter")) {
        const std::string folder = "/dev/dvb/" + adapterName;
        for (const auto& [frontend, frontendName] : numbered(folder, "frontend"))
            nodes.push_back(folder + "/" + frontendName);
    }
    return nodes;
}

std::vector<std::string> DeviceNodes::videoNodesBeside(const std::string& frontendNode) {
    // /dev/dvb/adapterN/frontendM is dvbN.frontendM in sysfs.
    const std::size_t slash = frontendNode.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return {};
    const std::size_t adapterSlash = frontendNode.rfind('/', slash - 1);
    if (adapterSlash == std::string::npos)
        return {};
    const std::string adapter = frontendNode.substr(adapterSlash + 1, slash - adapterSlash - 1);
    const long adapterNumber = numberAfter(adapter.c_str(), "adapter");
    const std::string frontend = frontendNode.substr(slash + 1);
    if (adapterNumber < 0 || numberAfter(frontend.c_str(), "frontend") < 0)
        return {};
    const std::string hardware =
        realPath("/sys/class/dvb/dvb" + std::to_string(adapterNumber) + "." + frontend + "/device");
    if (hardware.empty())
        return {};

    std::vector<std::string> nodes;
    for (const auto& [number, name] : numbered("/sys/class/video4linux", "video")) {
        if (realPath("/sys/class/video4linux/" + name + "/device") == hardware)
            nodes.push_back("/dev/" + name);
    }
    return nodes;
}

} // namespace snapvek
