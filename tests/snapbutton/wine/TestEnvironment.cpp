#include "TestEnvironment.h"

#include <cstdlib>
#include <windows.h>

namespace testenv {

std::string get(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    if (length == 0 || length >= sizeof value)
        return std::string();
    return std::string(value, length);
}

void set(const char* name, const std::string& value) {
    SetEnvironmentVariableA(name, value.c_str());
}

void unset(const char* name) {
    SetEnvironmentVariableA(name, nullptr);
}

unsigned long number(const char* name, unsigned long fallback) {
    const std::string text = get(name);
    return text.empty() ? fallback : std::strtoul(text.c_str(), nullptr, 0);
}

} // namespace testenv
