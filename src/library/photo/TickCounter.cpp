#include "library/photo/TickCounter.h"

#include <ctime>

namespace TickCounter {

quint32 GetTickCount() {
    timespec now{};
    // The boot clock keeps counting while the machine sleeps; the monotonic one is the fallback
    // on kernels without it.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
    const quint64 ms = quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
    return quint32(ms); // truncated: the counter wraps like the 32-bit one it stands for
}

} // namespace TickCounter
