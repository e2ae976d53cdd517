#include "player/media/FrameTiming.h"

#include <algorithm>

FrameTiming::FrameTiming(int rateNum, int rateDen, int frameCount)
    : num_(rateNum > 0 ? rateNum : 1)
    , den_(rateNum > 0 && rateDen > 0 ? rateDen : 1)
    , count_(std::max(frameCount, 0)) {}

qint64 FrameTiming::lengthMs() const {
    return qint64(count_) * 1000 * den_ / num_;
}

int FrameTiming::frameAt(qint64 ms) const {
    if (count_ == 0)
        return -1;
    const qint64 frame = std::max<qint64>(ms, 0) * num_ / (qint64(1000) * den_);
    return int(std::min<qint64>(frame, count_ - 1));
}

qint64 FrameTiming::startOf(int frame) const {
    const qint64 scaled = qint64(std::max(frame, 0)) * 1000 * den_;
    return (scaled + num_ - 1) / num_;
}

qint64 FrameTiming::startMicros(int frame) const {
    return qint64(std::max(frame, 0)) * 1000000 * den_ / num_;
}
