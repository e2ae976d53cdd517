#pragma once

#include <QtGlobal>

// Where the frames of a video lie in time, in milliseconds from its start. At position P the
// frame shown is frame floor(P × rate / 1000), the rate being num / den frames a second; the
// length is the time the frames that can really be played last.
class FrameTiming {
public:
    FrameTiming() = default;
    FrameTiming(int rateNum, int rateDen, int frameCount);

    int rateNum() const { return num_; }
    int rateDen() const { return den_; }
    int frameCount() const { return count_; }
    qint64 lengthMs() const;

    // The frame on show at ms, kept within the frames there are (-1 when there are none).
    int frameAt(qint64 ms) const;
    // The first whole millisecond at which frame is on show.
    qint64 startOf(int frame) const;
    // When frame comes on show, in microseconds, exactly.
    qint64 startMicros(int frame) const;

private:
    int num_ = 1;
    int den_ = 1;
    int count_ = 0;
};
