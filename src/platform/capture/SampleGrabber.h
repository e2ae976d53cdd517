#pragma once

#include <QImage>
#include <QSize>
#include <atomic>
#include <mutex>

// The latest-frame slot. One producer thread draws into the back buffer and publishes it; any
// thread reads the latest frame. Three buffers take turns: the producer's, the latest published
// one, and the one being read, so a reader works on the frame in place, as long as it likes,
// while the producer goes on publishing. The producer's lock is held only for a buffer swap.
class SampleGrabber {
public:
    // Frames published while disabled are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The producer's buffer, size × QImage::Format_RGB32. The producer may also replace it
    // whole (with a picture of that size and format) instead of drawing into it.
    QImage& backBuffer(QSize size);
    // Makes the back buffer the latest frame; false when disabled (nothing changes).
    bool publish(quint64 sequence);

    // Calls read(frame, sequence) with the latest frame, which no one changes until read
    // returns; false, and read not called, when there is none. Readers take turns; read must
    // not call back into this slot.
    template <typename Read> bool readLatest(Read&& read) const {
        std::lock_guard reading(readMutex_);
        const QImage* frame = takeLatest();
        if (!frame)
            return false;
        read(*frame, readingSequence_);
        return true;
    }

    // Copies the latest frame into target, giving it the frame's size and format; false, and
    // target unchanged, when there is none.
    bool copyTo(QImage& target) const;
    quint64 sequence() const;
    bool hasFrame() const;
    // Forgets the latest frame.
    void clear();

private:
    // With readMutex_ held: the newest frame as the reader's buffer, or nullptr.
    const QImage* takeLatest() const;

    mutable std::mutex readMutex_; // held by the reader; taken before mutex_
    mutable std::mutex mutex_;     // guards the exchange of buffers
    mutable QImage reading_;       // the reader's: the producer never touches it
    mutable quint64 readingSequence_ = 0;
    mutable QImage latest_; // published and not yet read, while fresh_
    mutable quint64 latestSequence_ = 0;
    mutable bool fresh_ = false;
    QImage back_;
    std::atomic<bool> enabled_{false};
};
