#include "platform/capture/SampleGrabber.h"

#include <cstring>

QImage& SampleGrabber::backBuffer(QSize size) {
    if (back_.size() != size || back_.format() != QImage::Format_RGB32)
        back_ = QImage(size, QImage::Format_RGB32);
    return back_;
}

bool SampleGrabber::publish(quint64 sequence) {
    if (!enabled_)
        return false;
    std::lock_guard lock(mutex_);
    std::swap(latest_, back_);
    latestSequence_ = sequence;
    return true;
}

bool SampleGrabber::copyTo(QImage& target) const {
    std::lock_guard lock(mutex_);
    if (latest_.isNull())
        return false;
    if (target.size() != latest_.size() || target.format() != latest_.format())
        target = QImage(latest_.size(), latest_.format());
    // Row by row: the target's own buffer may be shared or padded differently.
    const qsizetype rowBytes = qsizetype(latest_.width()) * 4;
    for (int y = 0; y < latest_.height(); ++y)
        std::memcpy(target.scanLine(y), latest_.constScanLine(y), size_t(rowBytes));
    return true;
}

quint64 SampleGrabber::sequence() const {
    std::lock_guard lock(mutex_);
    return latestSequence_;
}

bool SampleGrabber::hasFrame() const {
    std::lock_guard lock(mutex_);
    return !latest_.isNull();
}

void SampleGrabber::clear() {
    std::lock_guard lock(mutex_);
    latest_ = QImage();
    latestSequence_ = 0;
}
