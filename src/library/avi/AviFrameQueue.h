#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// Hands frame buffers from the thread that fills them to the thread that writes them, and
// back again for reuse. At most maxBuffers buffers ever exist, so memory stays bounded; they
// are made only when the writer falls behind. acquire() never waits: with every buffer in
// flight it gives nothing, and the caller skips that frame.
class AviFrameQueue {
public:
    using Buffer = std::unique_ptr<uchar[]>;

    AviFrameQueue(qint64 bufferBytes, int maxBuffers);

    int allocatedBuffers() const;

    // Producer side.
    Buffer acquire();
    void submit(Buffer buffer);
    // No more submits; the consumer gets what is queued and then nothing.
    void closeInput();

    // Consumer side: the oldest submitted buffer, waiting for one; null once input is closed
    // and everything has been taken.
    Buffer take();
    void recycle(Buffer buffer);

private:
    const qint64 bufferBytes_;
    const int maxBuffers_;
    mutable std::mutex mutex_;
    std::condition_variable filledReady_;
    std::deque<Buffer> free_;
    std::deque<Buffer> filled_;
    int allocated_ = 0;
    bool inputClosed_ = false;
};
