#include "player/media/DecodeThread.h"

#include "player/media/VideoDecoder.h"

#include <pthread.h>
#include <sched.h>

namespace {

// A thread woken by the GUI thread does not take the GUI thread's processor from it: otherwise
// a seek's wake-up can run the whole decode there while the GUI thread waits its turn.
void yieldToWakers() {
#ifdef SCHED_BATCH
    const sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

} // namespace

DecodeThread::DecodeThread(std::unique_ptr<VideoDecoder> decoder, std::function<void()> ready)
    : decoder_(std::move(decoder))
    , ready_(std::move(ready))
    , thread_([this] { run(); }) {}

DecodeThread::~DecodeThread() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DecodeThread::show(int frame, quint64 request) {
    post({false, frame, {}, 0, request});
}

void DecodeThread::play(int frame, Clock::time_point anchor, qint64 anchorMs, quint64 request) {
    post({true, frame, anchor, anchorMs, request});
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
    return std::exchange(slot_, std::nullopt);
}

DecodeThread::Counts DecodeThread::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void DecodeThread::run() {
    yieldToWakers();
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_; });
            if (quit_)
                return;
            request = *std::exchange(pending_, std::nullopt);
        }
        if (request.play) {
            playFrom(request);
        } else if (std::optional<Frame> frame = frameOf(request.frame)) {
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
        const int due = timing.frameAt(playing.anchorMs + elapsed.count());
        if (due > next) {
            std::lock_guard lock(mutex_);
            counts_.skipped += due - next;
            next = due;
        }
        std::optional<Frame> frame = frameOf(next);
        {
            std::unique_lock lock(mutex_);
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

std::optional<DecodeThread::Frame> DecodeThread::frameOf(int index) {
    if (decoded_ && decoded_->index == index)
        return decoded_;
    if (published_ && published_->index == index)
        return published_;
    QImage picture = pool_.take(decoder_->size());
    const int given = decoder_->decode(index, picture);
    pool_.give(picture);
    if (given < 0)
        return std::nullopt;
    decoded_ = Frame{picture, given, 0};
    return decoded_;
}

void DecodeThread::publish(Frame frame) {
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
    if (wasEmpty)
        ready_();
}

DecodeThread::Clock::time_point DecodeThread::presentationTime(const Request& playing,
                                                               int index) const {
    const qint64 micros = decoder_->timing().startMicros(index) - playing.anchorMs * 1000;
    return playing.anchor + std::chrono::microseconds(micros);
}
