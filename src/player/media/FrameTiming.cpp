#include "player/media/FrameTiming.h"

#include <algorithm>
#include <limits>

namespace {

// A frame number times a unit times a rate term takes more than 64 bits at the rates a damaged
// header gives; the times themselves are kept within 64 bits.
using Wide = __int128;

qint64 narrowed(Wide value) {
    return qint64(std::clamp<Wide>(value, 0, std::numeric_limits<qint64>::max()));
}

} // namespace

FrameTiming::FrameTiming(int rateNum, int rateDen, int frameCount)
    : num_(rateNum > 0 ? rateNum : 1)
    , den_(rateNum > 0 && rateDen > 0 ? rateDen : 1)
    , count_(std::max(frameCount, 0)) {}

qint64 FrameTiming::lengthMs() const {
    return narrowed(Wide(count_) * 1000 * den_ / num_);
}

int FrameTiming::frameAt(qint64 ms) const {
    if (count_ == 0)
        return -1;
    const Wide frame = Wide(std::max<qint64>(ms, 0)) * num_ / (Wide(1000) * den_);
    return int(std::min<Wide>(frame, count_ - 1));
}

qint64 FrameTiming::startOf(int frame) const {
    const Wide scaled = Wide(std::max(frame, 0)) * 1000 * den_;
    return narrowed((scaled + num_ - 1) / num_);
}

qint64 FrameTiming::startMicros(int frame) const {
    return narrowed(Wide(std::max(frame, 0)) * 1000000 * den_ / num_);
}
