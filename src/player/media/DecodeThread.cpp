/*
 * Serves frame requests on a media thread: post leaves the newest in pending_, run picks it up,
 * frameOf makes the frame or reuses a kept one, and publish puts it into slot_ for take. Two locks
 * divide the state: mutex_ guards the request, the slot, the counts and the flags for short
 * moments, while decoding_ is held as long as frames are being made. The media thread locks
 * decoding_ first and mutex_ inside it, so code holding mutex_ may only try decoding_.
 */
#include "player/media/DecodeThread.h"

#include "player/media/VideoDecoder.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>

namespace {

// A thread woken by the GUI thread does not take the GUI thread's processor from it: otherwise
// a seek's wake-up can run the whole decode there while the GUI thread waits its turn.
void yieldToWakers() {
#ifdef SCHED_BATCH
    // SCHED_BATCH accepts no static priority but 0. If the call is refused, the thread keeps its
    // former policy.
    const sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

} // namespace

DecodeThread::DecodeThread(std::unique_ptr<VideoDecoder> decoder, std::function<void()> ready)
    : decoder_(std::move(decoder))
    , ready_(std::move(ready))
    // Reading a large frame is bound by memory traffic, which up to eight processors share out.
    , workers_(std::clamp(BandWorkers::processors(), 1, 8))
    , thread_([this] { run(); }) {}

DecodeThread::~DecodeThread() {
    {
        // Set under the lock, so that the thread cannot test quit_, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DecodeThread::setDrawnSize(QSize size) {
    std::lock_guard lock(mutex_);
    drawnSize_ = size;
}

QSize DecodeThread::drawnSize() const {
    std::lock_guard lock(mutex_);
    return drawnSize_;
}

void DecodeThread::show(int frame, quint64 request) {
    post({false, frame, {}, 0, request});
}

void DecodeThread::play(int frame, Clock::time_point anchor, qint64 anchorMs, quint64 request) {
    post({true, frame, anchor, anchorMs, request});
}

std::optional<DecodeThread::Frame> DecodeThread::showAtOnce(int index, quint64 request) {
    std::unique_lock decoding(decoding_, std::defer_lock);
    {
        std::lock_guard lock(mutex_);
        // Checked and locked under one hold of mutex_, so the media thread cannot pick up a
        // request in between. idle_ is still false until that thread first waits, so an early call
        // is turned down as well.
        if (!idle_ || pending_ || !decoding.try_lock())
            return std::nullopt;
    }
    std::optional<Frame> frame = frameOf(index, Need::SeekInCache);
    if (!frame)
        return std::nullopt;
    frame->request = request;
    published_ = frame;
    std::lock_guard lock(mutex_);
    // A frame the asker has not taken yet answers an older request.
    if (std::exchange(slot_, std::nullopt))
        ++counts_.overwritten;
    ++counts_.published;
    ++counts_.atOnce;
    return frame;
}

void DecodeThread::post(const Request& request) {
    {
        std::lock_guard lock(mutex_);
        pending_ = request;
    }
    wake_.notify_one();
}

std::optional<DecodeThread::Frame> DecodeThread::take() {
    std::lock_guard lock(mutex_);
    // Emptying the slot is what lets publish call ready_ again; a frame left here silences the
    // calls for later ones.
    return std::exchange(slot_, std::nullopt);
}

DecodeThread::Counts DecodeThread::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void DecodeThread::run() {
    // Named for whoever looks at the process's threads (top -H, a profiler, a debugger).
    pthread_setname_np(pthread_self(), "media");
    yieldToWakers();
    // The bands' threads are started here, so that they yield to their wakers as this one does.
    workers_.run([](int, int) {});
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            idle_ = true;
            wake_.wait(lock, [this] { return quit_ || pending_; });
            idle_ = false;
            if (quit_)
                return;
            // pending_ is emptied here, so that playFrom takes a value found there for a newer
            // request and stops.
            request = *std::exchange(pending_, std::nullopt);
        }
        std::lock_guard decoding(decoding_);
        if (request.play) {
            playFrom(request);
        } else if (std::optional<Frame> frame = frameOf(request.frame, Need::Seek)) {
            frame->request = request.serial;
            publish(std::move(*frame));
        }
    }
}

void DecodeThread::playFrom(Request playing) {
    const FrameTiming& timing = decoder_->timing();
    int next = playing.frame;
    while (next < timing.frameCount()) {
        // Behind the clock, playback goes on with the frame due now.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - playing.anchor);
        // With frames of 40 ms, anchorMs 2000 and 500 ms elapsed, 2500 ms falls in frame 62; if
        // next is 60, two frames are skipped.
        const int due = timing.frameAt(playing.anchorMs + elapsed.count());
        if (due > next) {
            std::lock_guard lock(mutex_);
            counts_.skipped += due - next;
            next = due;
        }
        std::optional<Frame> frame = frameOf(next, Need::Play);
        {
            std::unique_lock lock(mutex_);
            // A frame that is already late passes straight through, as its time is past. An
            // unreadable one is not waited for, but the test below still lets a new request end a
            // run of them.
            if (frame)
                wake_.wait_until(lock, presentationTime(playing, frame->index),
                                 [this] { return quit_ || pending_; });
            if (quit_ || pending_)
                return;
            if (!frame)
                ++counts_.skipped;
        }
        if (!frame) {
            ++next;
            continue;
        }
        next = frame->index + 1;
        frame->request = playing.serial;
        publish(std::move(*frame));
    }
}

std::optional<DecodeThread::Frame> DecodeThread::frameOf(int index, Need need) {
    // Playback decodes ahead: while frame 13 waits for its time, decoded_ holds 13 and published_
    // holds 12. A seek to either can then be served without reading the file.
    if (decoded_ && decoded_->index == index)
        if (std::optional<Frame> frame = drawnNow(*decoded_))
            return decoded_ = frame;
    if (published_ && published_->index == index)
        if (std::optional<Frame> frame = drawnNow(*published_))
            return frame;
    const QSize size = decoder_->size();
    const QSize drawnSize = this->drawnSize();
    BandWorkers* workers = need == Need::Play ? nullptr : &workers_;
    const auto source = need == Need::SeekInCache ? DibFrameReader::Source::PageCache
                                                  : DibFrameReader::Source::File;
    // A frame drawn at another size is made only at that size, where the decoder can.
    if (!drawnSize.isEmpty() && drawnSize != size) {
        QImage drawn = drawnPool_.take(drawnSize);
        scaler_.setSizes(size, drawnSize);
        const std::optional<int> given =
            drawn.isNull() ? std::nullopt
                           : decoder_->decodeScaled(index, drawn, scaler_, workers, source);
        drawnPool_.give(drawn);
        // A negative index means the frame could not be made, which ends the attempt; no value at
        // all means this way is not available, and the whole picture is decoded below.
        if (given && *given < 0)
            return std::nullopt;
        if (given)
            return decoded_ = Frame{QImage(), drawn, *given, 0};
    }
    QImage picture = pool_.take(size);
    const int given = need == Need::SeekInCache ? decoder_->decodeCached(index, picture, workers)
                                                : decoder_->decode(index, picture, workers);
    pool_.give(picture);
    if (given < 0)
        return std::nullopt;
    // The drawn size is read afresh in drawnNow, so a change made during the decode already
    // counts.
    return decoded_ = drawnNow(Frame{picture, QImage(), given, 0});
}

std::optional<DecodeThread::Frame> DecodeThread::drawnNow(Frame frame) {
    const QSize size = frame.picture.size();
    const QSize drawnSize = this->drawnSize();
    // A frame made only as a copy at another size is made again.
    if (frame.picture.isNull())
        return frame.drawn.size() == drawnSize ? std::optional(frame) : std::nullopt;
    // A picture whose size differs from the decoder's gets no copy either.
    if (drawnSize.isEmpty() || drawnSize == size || size != decoder_->size()) {
        frame.drawn = QImage();
    } else if (frame.drawn.size() != drawnSize) {
        frame.drawn = drawnPool_.take(drawnSize);
        if (frame.drawn.isNull())
            return frame;
        scaler_.setSizes(size, drawnSize);
        scaler_.scaleRows(PixelRows::reading(frame.picture), PixelRows::of(frame.drawn), 0,
                          size.height());
        drawnPool_.give(frame.drawn);
    }
    return frame;
}

void DecodeThread::publish(Frame frame) {
    // Copied before the move below empties frame.
    published_ = frame;
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex_);
        wasEmpty = !slot_;
        if (!wasEmpty)
            ++counts_.overwritten;
        ++counts_.published;
        slot_ = std::move(frame);
    }
    // Called with mutex_ released, so that ready_ may itself call take. If frame 13 replaces an
    // untaken 12, no second call comes, and take returns 13.
    if (wasEmpty)
        ready_();
}

DecodeThread::Clock::time_point DecodeThread::presentationTime(const Request& playing,
                                                               int index) const {
    // With anchorMs 2000, a frame starting at 2,480,000 µs is due 480 ms after the anchor. One
    // that starts before anchorMs gives a negative offset, a time before the anchor.
    const qint64 micros = decoder_->timing().startMicros(index) - playing.anchorMs * 1000;
    return playing.anchor + std::chrono::microseconds(micros);
}
