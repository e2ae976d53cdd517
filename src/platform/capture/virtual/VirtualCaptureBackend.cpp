/*
 * Connects to a simulated camera and paints its frames on a separate thread. open() looks the
 * device up in the registry, copies its description into a new session and subscribes that session
 * to unplug and button events. setFormat() must then pick a size, as open() selects none, and
 * start() begins the frames. Events and frames both go to the CaptureSink, which must outlive the
 * session. The settings source reaches the session through a weak pointer and changes two atomics
 * that the frame thread reads.
 */
#include "platform/capture/virtual/VirtualCaptureBackend.h"

#include "platform/capture/CaptureControlSource.h"
#include "platform/capture/CaptureSink.h"
#include "platform/capture/virtual/VirtualFramePainter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <pthread.h>
#include <thread>

// One connection to a virtual device: its format, its frame thread and its registry listener.
class VirtualCaptureSession {
public:
    VirtualCaptureSession(VirtualDeviceDescription description, CaptureSink* sink)
        : description_(std::move(description))
        , sink_(sink)
        , deterministic_(description_.deterministic) {}
    // Joins the frame thread before the members it uses are destroyed.
    ~VirtualCaptureSession() { stop(); }

    const VirtualDeviceDescription& description() const { return description_; }

    // The registry keeps just a weak pointer, so this reference keeps the callbacks registered
    // while the session lives.
    void setListener(std::shared_ptr<VirtualDeviceRegistry::Listener> listener) {
        listener_ = std::move(listener);
    }

    // Called from the registry (any thread).
    void unplugged() {
        // The flag stays set for the rest of the session, so a device plugged in again needs a new
        // open(). A thread that is busy painting sees it at its next wait.
        lost_ = true;
        reportLoss();
        wake_.notify_all();
    }
    // Frames need not be running: a press between two starts is queued as well.
    void snapshotButton() {
        if (!lost_ && !description_.buttonUnreadable)
            sink_->queueEvent(CaptureSink::PhotoRequest);
    }

    // Picks the format whose nearest permitted size has the smallest sum of width and height
    // differences; on a tie the earlier one stays. With fixed sizes 320×240, 640×480 and
    // 1280×1024, a request for 700×500 gives 640, 80 and 1104, so 640×480 wins. An empty format
    // text matches every format.
    bool choose(int width, int height, const QString& format) {
        const VideoFormat* best = nullptr;
        int bestWidth = 0, bestHeight = 0;
        long bestDistance = 0;
        for (const VideoFormat& f : description_.formats) {
            if (!format.isEmpty() && f.format.compare(format, Qt::CaseInsensitive) != 0)
                continue;
            int w = f.maxWidth, h = f.maxHeight;
            if (width > 0 && height > 0) {
                w = snap(width, f.minWidth, f.maxWidth, f.stepWidth);
                h = snap(height, f.minHeight, f.maxHeight, f.stepHeight);
            }
            const long distance = std::labs(long(w) - width) + std::labs(long(h) - height);
            // 0 × 0 asks for the default: the first format.
            if (!best || (width > 0 && height > 0 && distance < bestDistance)) {
                best = &f;
                bestWidth = w;
                bestHeight = h;
                bestDistance = distance;
            }
        }
        // A failed call leaves the earlier choice in place.
        if (!best || bestWidth <= 0 || bestHeight <= 0)
            return false;
        current_ = *best;
        size_ = QSize(bestWidth, bestHeight);
        return true;
    }

    const VideoFormat& currentFormat() const { return current_; }
    QSize size() const { return size_; }

    int inputSource() const { return inputSource_; }
    void setInputSource(int index) { inputSource_ = index; }

    bool start() {
        if (lost_) {
            reportLoss();
            return false;
        }
        // An earlier thread must be joined first, since assigning to a joinable std::thread
        // terminates the program. With no thread left, stopping_ can be reset without the lock.
        stop();
        if (description_.buttonUnreadable)
            sink_->queueEvent(CaptureSink::ButtonUnreadable);
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stop() {
        {
            // Setting the flag under the lock keeps it from falling between the thread's check and
            // its sleep, where the wake would be missed and the stop delayed until the next frame
            // is due.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    std::atomic<int> brightness{0};
    std::atomic<bool>& deterministic() { return deterministic_; }

private:
    // Clamps, then rounds down to a whole number of steps above the minimum: 700 in 320..1280 with
    // step 16 gives 320 + 380 / 16 * 16 = 688. The minimum must not exceed the maximum.
    static int snap(int value, int minimum, int maximum, int step) {
        const int clamped = std::clamp(value, minimum, maximum);
        const int s = step > 0 ? step : 1;
        return minimum + (clamped - minimum) / s * s;
    }

    // Both unplugged() and start() come here; the exchange lets just the first call queue the
    // event.
    void reportLoss() {
        if (!lossReported_.exchange(true))
            sink_->queueEvent(CaptureSink::DeviceLost);
    }

    void run() {
        using Clock = std::chrono::steady_clock;
        // The rate is read once per run, with 30 fps standing in when the format names none.
        const double fps = current_.framesPerSecond > 0 ? current_.framesPerSecond : 30.0;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const auto begin = Clock::now();
        // The first frame is due at once.
        auto next = begin;
        pthread_setname_np(pthread_self(), "virtual camera");
        VirtualFramePainter painter;
        QImage still;
        for (;;) {
            {
                // The lock covers the wait alone, so stop() can set its flag during painting and
                // then waits for at most the frame in progress.
                std::unique_lock lock(mutex_);
                wake_.wait_until(lock, next, [this] { return stopping_ || lost_.load(); });
                if (stopping_ || lost_)
                    return;
            }
            QImage& frame = sink_->frameBuffer(size_);
            if (description_.still) {
                // The image is local to the run, so each start paints it anew, and a brightness
                // change shows only after a restart.
                if (still.isNull()) {
                    still = QImage(size_, QImage::Format_RGB32);
                    painter.paintSpecimen(still, 0, brightness);
                }
                frame = still; // shared, not copied
            } else if (deterministic_)
                VirtualFramePainter::paintPattern(frame, sequence_);
            else
                painter.paintSpecimen(
                    frame, std::chrono::duration<double>(Clock::now() - begin).count(), brightness);
            // The test pattern was painted from this same number, so its content depends on the
            // frame count and not on the clock.
            sink_->publishFrame(sequence_++);
            next += period;
            // A thread that fell behind starts afresh instead of bursting to catch up.
            if (next < Clock::now())
                next = Clock::now();
        }
    }

    VirtualDeviceDescription description_;
    CaptureSink* sink_;
    std::shared_ptr<VirtualDeviceRegistry::Listener> listener_;
    VideoFormat current_;
    QSize size_;
    int inputSource_ = 0;
    // Runs on across restarts within one session.
    quint64 sequence_ = 0;
    std::thread thread_;
    // Guards stopping_; the other flags shared between threads are atomics.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> lost_{false};
    std::atomic<bool> lossReported_{false};
    // Starts from the description; the "Test pattern" setting then changes it for this session
    // only.
    std::atomic<bool> deterministic_;
};

namespace {

constexpr quint32 ClassId = 1;
constexpr quint32 BrightnessId = 2;
constexpr quint32 PatternId = 3;

// The settings of a virtual device; they hold the session only weakly, so a dialog left open
// after a disconnect changes nothing.
class VirtualControlSource : public CaptureControlSource {
public:
    VirtualControlSource(std::weak_ptr<VirtualCaptureSession> session, QString name)
        : session_(std::move(session))
        , name_(std::move(name)) {}

    QString deviceName() const override { return name_; }

    QList<CaptureControl> controls() override {
        // The locked pointer keeps the session alive until the return, even if close() runs
        // meanwhile.
        auto session = session_.lock();
        if (!session)
            return {};
        CaptureControl heading;
        heading.id = ClassId;
        heading.name = QStringLiteral("Virtual Camera Controls");
        heading.type = CaptureControl::Type::Class;
        CaptureControl brightness;
        brightness.id = BrightnessId;
        brightness.name = QStringLiteral("Brightness");
        brightness.minimum = -100;
        brightness.maximum = 100;
        brightness.value = session->brightness;
        // The test pattern is painted without the brightness, so the setting has no effect while
        // it is on.
        brightness.inactive = session->deterministic().load();
        CaptureControl pattern;
        pattern.id = PatternId;
        pattern.name = QStringLiteral("Test pattern");
        pattern.type = CaptureControl::Type::Boolean;
        pattern.maximum = 1;
        pattern.value = session->deterministic().load() ? 1 : 0;
        return {heading, brightness, pattern};
    }

    // Out-of-range brightness is refused, not clamped: 101 returns false and keeps the old value.
    // For the pattern, each nonzero value means on.
    bool setValue(quint32 id, qint64 value) override {
        auto session = session_.lock();
        if (!session)
            return false;
        if (id == BrightnessId && value >= -100 && value <= 100) {
            session->brightness = int(value);
            return true;
        }
        if (id == PatternId) {
            session->deterministic() = value != 0;
            return true;
        }
        return false;
    }

private:
    std::weak_ptr<VirtualCaptureSession> session_;
    QString name_;
};

} // namespace

VirtualCaptureBackend::VirtualCaptureBackend(std::shared_ptr<VirtualDeviceRegistry> registry)
    : registry_(std::move(registry)) {}

VirtualCaptureBackend::~VirtualCaptureBackend() {
    close();
}

QList<CaptureBackend::Input> VirtualCaptureBackend::listInputs() {
    QList<Input> inputs;
    for (VirtualDeviceRegistry::DeviceId id : registry_->pluggedDevices()) {
        // A device removed since the ids were fetched has no description and is left out. The id
        // travels as decimal text, which open() parses back.
        if (auto description = registry_->description(id))
            inputs.append({description->name, QString::number(id)});
    }
    return inputs;
}

bool VirtualCaptureBackend::open(const QString& id, CaptureSink* sink) {
    // The old connection goes first, so a failed open leaves no device connected.
    close();
    bool isNumber = false;
    const VirtualDeviceRegistry::DeviceId deviceId = id.toInt(&isNumber);
    if (!isNumber || !sink || !registry_->isPlugged(deviceId))
        return false;
    const auto description = registry_->description(deviceId);
    if (!description || description->connectFails || description->formats.isEmpty())
        return false;
    auto session = std::make_shared<VirtualCaptureSession>(*description, sink);
    // The callbacks hold the session weakly: the session owns the listener, so a strong reference
    // would form a cycle and neither would be freed.
    std::weak_ptr<VirtualCaptureSession> weak = session;
    session->setListener(registry_->listen(deviceId, {[weak] {
                                                          if (auto s = weak.lock())
                                                              s->unplugged();
                                                      },
                                                      [weak] {
                                                          if (auto s = weak.lock())
                                                              s->snapshotButton();
                                                      }}));
    // Unplugged between the check and the listener: nobody would have told the session.
    if (!registry_->isPlugged(deviceId))
        return false;
    session_ = std::move(session);
    return true;
}

void VirtualCaptureBackend::close() {
    // Stopping explicitly ends the frames even if a callback or a settings call still holds the
    // session for a moment.
    if (session_)
        session_->stop();
    session_.reset();
}

QList<VideoFormat> VirtualCaptureBackend::formats() const {
    return session_ ? session_->description().formats : QList<VideoFormat>();
}

bool VirtualCaptureBackend::setFormat(int width, int height, const QString& format) {
    return session_ && session_->choose(width, height, format);
}

bool VirtualCaptureBackend::currentFormat(int& width, int& height, QString& format) const {
    // The size is empty until setFormat() has succeeded.
    if (!session_ || session_->size().isEmpty())
        return false;
    width = session_->size().width();
    height = session_->size().height();
    format = session_->currentFormat().format;
    return true;
}

QStringList VirtualCaptureBackend::inputSources() const {
    return session_ ? session_->description().inputSources : QStringList();
}

bool VirtualCaptureBackend::setInputSource(int index) {
    // With no input sources every index is refused.
    if (!session_ || index < 0 || index >= session_->description().inputSources.size())
        return false;
    session_->setInputSource(index);
    return true;
}

bool VirtualCaptureBackend::start() {
    return session_ && session_->start();
}

void VirtualCaptureBackend::stop() {
    if (session_)
        session_->stop();
}

std::unique_ptr<CaptureControlSource> VirtualCaptureBackend::controlSource() {
    if (!session_)
        return nullptr;
    // The name is handed over separately so that it can still be shown after the session is gone.
    return std::make_unique<VirtualControlSource>(session_, session_->description().name);
}
