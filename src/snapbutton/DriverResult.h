#pragma once

#include <cstdint>

namespace snapvek {

// The driver's results follow the COM convention: negative means failure.
using DriverResult = std::int32_t;

inline constexpr DriverResult ResultOk = 0;
inline constexpr DriverResult ResultNotImplemented = static_cast<DriverResult>(0x80004001u);
inline constexpr DriverResult ResultFailed = static_cast<DriverResult>(0x80004005u);
inline constexpr DriverResult ResultInvalidArgument = static_cast<DriverResult>(0x80070057u);

inline constexpr bool failed(DriverResult result) {
    return result < 0;
}

} // namespace snapvek
