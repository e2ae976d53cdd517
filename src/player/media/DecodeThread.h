#pragma once

#include "platform/image/BandWorkers.h"
#include "player/media/FramePool.h"
#include "player/media/FrameScaler.h"

#include <QImage>
#include <QSize>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class VideoDecoder;

// Reads and decodes a video's frames on a thread of its own, for a player on another thread.
//
// The player asks for one frame to be shown (a seek), or for frames to be played from one on,
// each frame at its presentation time against a clock anchor the player gives. Only the newest
// request waits: one that comes while another still waits replaces it, so a scrubbing pointer
// is served at its newest position next. A frame that is already late when it is ready is
// skipped, so playback keeps time on a slow disk. Finished frames go into a slot that keeps the
// newest one; ready() is called on this thread whenever the slot fills. Each frame comes with a
// copy at the size it is drawn, made while its rows are still in the cache; a seek's frame is
// read by a few threads at once, as someone waits for it. An uncompressed frame comes as that
// copy alone, made from only the rows and columns it shows.
//
// A seek may also be served on the asking thread, when that needs no waiting at all: the media
// thread is idle and the frame's bytes are all in the page cache. That spares two thread
// wake-ups, the media thread's and the asker's, each up to a few hundred microseconds in a busy
// or virtual machine.
//
// Asking never waits for the disk: the lock guards the request and the slot, never a read, and
// a frame made at once is read from the page cache only. Requests come from one thread.
class DecodeThread {
public:
    using Clock = std::chrono::steady_clock;

    struct Frame {
        // The whole picture; null for a frame made only at the drawn size.
        QImage picture;
        QImage drawn; // picture at the drawn size; null when that is its own size or not known
        int index = -1;
        quint64 request = 0; // the request it answers
    };
    struct Counts {
        qint64 published = 0;   // frames put into the slot or made at once
        qint64 atOnce = 0;      // frames made at once, on the asking thread
        qint64 skipped = 0;     // frames of a playback passed over because they were late
        qint64 overwritten = 0; // frames replaced in the slot before they were taken
    };

    DecodeThread(std::unique_ptr<VideoDecoder> decoder, std::function<void()> ready);
    // Ends the thread once the frame it is reading is read.
    ~DecodeThread();
    DecodeThread(const DecodeThread&) = delete;
    DecodeThread& operator=(const DecodeThread&) = delete;

    // The size in pixels at which frames are drawn from now on; an empty size draws them as
    // they are.
    void setDrawnSize(QSize size);

    void show(int frame, quint64 request);
    // Frame, answering request, made on this thread when that needs no wait; none when the
    // request must be posted with show() instead.
    std::optional<Frame> showAtOnce(int frame, quint64 request);
    // Plays from frame on; frame k comes on show at anchor + startOf(k) - anchorMs.
    void play(int frame, Clock::time_point anchor, qint64 anchorMs, quint64 request);

    // The newest finished frame, if one came since the last call.
    std::optional<Frame> take();
    Counts counts() const;

private:
    struct Request {
        bool play = false;
        int frame = 0;
        Clock::time_point anchor;
        qint64 anchorMs = 0;
        quint64 serial = 0;
    };

    void run();
    void post(const Request& request);
    // Serves a play request from its next frame on, until it ends or another request comes.
    void playFrom(Request playing);
    enum class Need {
        Play,        // read by this thread alone
        Seek,        // read by all the bands at once
        SeekInCache, // the same, given only when its bytes are all in the page cache
    };
    // Frame index with its drawn copy; only the copy, where the decoder can make it alone.
    std::optional<Frame> frameOf(int index, Need need);
    // Frame with its drawn copy for the drawn size now; none for a frame made only as a copy
    // at another size.
    std::optional<Frame> drawnNow(Frame frame);
    QSize drawnSize() const;
    void publish(Frame frame);
    Clock::time_point presentationTime(const Request& playing, int index) const;

    // Held by the thread that makes a frame, for the members from decoder_ to published_.
    std::mutex decoding_;
    std::unique_ptr<VideoDecoder> decoder_;
    std::function<void()> ready_;
    FramePool pool_;
    FramePool drawnPool_;
    FrameScaler scaler_;
    BandWorkers workers_;
    std::optional<Frame> decoded_;   // this thread's newest frame, for a request that wants it
    std::optional<Frame> published_; // the frame last handed over

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    QSize drawnSize_;
    std::optional<Frame> slot_;
    Counts counts_;
    bool idle_ = false; // waiting for a request, with every frame it made published
    bool quit_ = false;
    std::thread thread_;
};
