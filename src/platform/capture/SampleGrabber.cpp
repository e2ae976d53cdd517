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
    fresh_ = true;
    return true;
}

const QImage* SampleGrabber::takeLatest() const {
    {
        std::lock_guard lock(mutex_);
        if (fresh_) {
            std::swap(reading_, latest_);
            readingSequence_ = latestSequence_;
            fresh_ = false;
        }
    }
    return reading_.isNull() ? nullptr : &reading_;
}

bool SampleGrabber::copyTo(QImage& target) const {
    return readLatest([&target](const QImage& frame, quint64) {
        if (target.size() != frame.size() || target.format() != frame.format())
            target = QImage(frame.size(), frame.format());
        // Row by row: the target's own buffer may be shared or padded differently.
        const size_t rowBytes = size_t(frame.width()) * 4;
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(target.scanLine(y), frame.constScanLine(y), rowBytes);
    });
}

quint64 SampleGrabber::sequence() const {
    std::lock_guard lock(mutex_);
    return fresh_ ? latestSequence_ : readingSequence_;
}

bool SampleGrabber::hasFrame() const {
    std::lock_guard lock(mutex_);
    return fresh_ ? !latest_.isNull() : !reading_.isNull();
}

void SampleGrabber::clear() {
    std::lock_guard reading(readMutex_);
    std::lock_guard lock(mutex_);
    reading_ = QImage();
    readingSequence_ = 0;
    latest_ = QImage();
    latestSequence_ = 0;
    fresh_ = false;
}
