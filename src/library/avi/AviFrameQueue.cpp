#include "library/avi/AviFrameQueue.h"

AviFrameQueue::AviFrameQueue(qint64 bufferBytes, int maxBuffers)
    : bufferBytes_(bufferBytes)
    , maxBuffers_(maxBuffers) {}

int AviFrameQueue::allocatedBuffers() const {
    std::lock_guard lock(mutex_);
    return allocated_;
}

AviFrameQueue::Buffer AviFrameQueue::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (inputClosed_)
            return nullptr;
        if (!free_.empty()) {
            Buffer buffer = std::move(free_.front());
            free_.pop_front();
            return buffer;
        }
        if (allocated_ >= maxBuffers_)
            return nullptr;
        ++allocated_;
    }
    // Allocated outside the lock: a large buffer takes a while and the writer must not wait.
    return Buffer(new uchar[size_t(bufferBytes_)]);
}

void AviFrameQueue::submit(Buffer buffer) {
    {
        std::lock_guard lock(mutex_);
        filled_.push_back(std::move(buffer));
    }
    filledReady_.notify_one();
}

void AviFrameQueue::closeInput() {
    {
        std::lock_guard lock(mutex_);
        inputClosed_ = true;
    }
    filledReady_.notify_all();
}

AviFrameQueue::Buffer AviFrameQueue::take() {
    std::unique_lock lock(mutex_);
    filledReady_.wait(lock, [this] { return !filled_.empty() || inputClosed_; });
    if (filled_.empty())
        return nullptr;
    Buffer buffer = std::move(filled_.front());
    filled_.pop_front();
    return buffer;
}

void AviFrameQueue::recycle(Buffer buffer) {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(buffer));
}
