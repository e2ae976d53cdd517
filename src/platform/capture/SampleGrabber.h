#pragma once

#include <QImage>
#include <QSize>
#include <atomic>
#include <mutex>

// The latest-frame slot. One producer thread draws into the back buffer and publishes it; any
// thread copies the latest frame out. The lock is held only for a buffer swap or one copy.
class SampleGrabber {
public:
    // Frames published while disabled are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The producer's buffer, size × QImage::Format_RGB32.
    QImage& backBuffer(QSize size);
    // Makes the back buffer the latest frame; false when disabled (nothing changes).
    bool publish(quint64 sequence);

    // Copies the latest frame into target, giving it the frame's size and format; false, and
    // target unchanged, when there is none.
    bool copyTo(QImage& target) const;
    quint64 sequence() const;
    bool hasFrame() const;
    // Forgets the latest frame.
    void clear();

private:
    mutable std::mutex mutex_;
    QImage latest_;
    quint64 latestSequence_ = 0;
    QImage back_;
    std::atomic<bool> enabled_{false};
};
