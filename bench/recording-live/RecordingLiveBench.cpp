// Recording the live picture of the virtual microscope with the real pacing thread, against the
// same pacing with an empty request, in the same run. Files go to a temporary folder under TMPDIR.
//
//   Pacing/<size>      a request per period of the file's rate, scheduled against the start, each
//                      a blocking call to the GUI thread that does nothing, while the microscope
//                      streams
//   Recording/<size>   SaveAviThread recording the live picture for a few seconds; frames skipped
//                      because the disk fell behind count as not written
//
// Each reports its time per frame (so the ratio is recording over pacing), frames per second,
// frames against the elapsed time × the file's rate, and the longest time the GUI thread went
// without serving its event loop, as medians of a few runs. The GUI thread waits in its event
// loop throughout, as the program's does. Goals, at both sizes: the recording holds elapsed ×
// rate frames within 1 %, and the GUI thread never stalls over 50 ms.

#include "../pipeline/RatioReporter.h"
#include "capture/LivePicture.h"
#include "library/recording/SaveAviThread.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureFactory.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

constexpr int recordMs = 4000;

// The virtual microscope's specimen streaming into the live picture, as the live pipeline copies
// it.
struct LiveView {
    std::shared_ptr<VirtualDeviceRegistry> registry =
        VirtualDeviceRegistry::withDefaultMicroscope();
    std::unique_ptr<CaptureDevice> capture =
        CaptureFactory(QStringLiteral("virtual"), registry).create();
    LivePicture picture;

    LiveView(int width, int height) {
        capture->SetVideoInput(0);
        capture->EnableSampleGrabber(true);
        capture->ExConnect(width, height, QString());
        QEventLoop firstFrame;
        QObject::connect(capture.get(), &CaptureDevice::newFrame, &picture, [this, &firstFrame] {
            capture->GetSample(picture.image());
            firstFrame.quit();
        });
        capture->Run();
        QTimer::singleShot(10000, &firstFrame, &QEventLoop::quit);
        firstFrame.exec();
        QObject::disconnect(capture.get(), &CaptureDevice::newFrame, &picture, nullptr);
        QObject::connect(capture.get(), &CaptureDevice::newFrame, &picture,
                         [this] { capture->GetSample(picture.image()); });
    }
};

// The longest gap between two turns of the GUI thread's event loop while it runs.
struct StallWatch {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;

    StallWatch() {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
    double longestMs() const { return longest / 1e6; }
};

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Serves the event loop until object is gone (it may still need the GUI thread to get there).
void waitUntilGone(QObject* object) {
    if (!object)
        return;
    QEventLoop loop;
    QObject::connect(object, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(benchmark::State& state, double seconds, qint64 frames, int rate, double stallMs) {
    state.SetIterationTime(frames > 0 ? seconds / double(frames) : seconds);
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["pct_of_rate"] = 100.0 * frames / (seconds * rate);
    state.counters["max_gui_stall_ms"] = stallMs;
}

void pacing(benchmark::State& state, int width, int height) {
    LiveView live(width, height);
    QObject receiver;
    const int rate = SaveAviThread::frameRateFor(width);
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::atomic<qint64> served = 0;
        QThread* worker = QThread::create([&] {
            const auto start = std::chrono::steady_clock::now();
            for (qint64 frame = 0; !stop.load(); ++frame) {
                std::this_thread::sleep_until(
                    start + std::chrono::nanoseconds(frame * 1'000'000'000 / rate));
                if (!stop.load())
                    QMetaObject::invokeMethod(
                        &receiver, [&] { served.fetch_add(1); }, Qt::BlockingQueuedConnection);
            }
        });
        StallWatch watch;
        QElapsedTimer elapsed;
        elapsed.start();
        worker->start();
        runEventLoop(recordMs);
        const qint64 frames = served.load();
        const double seconds = elapsed.nsecsElapsed() / 1e9;
        stop.store(true);
        QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        waitUntilGone(worker);
        report(state, seconds, frames, rate, watch.longestMs());
    }
}

void recording(benchmark::State& state, int width, int height) {
    LiveView live(width, height);
    QTemporaryDir folder;
    for (auto _ : state) {
        StallWatch watch;
        QElapsedTimer elapsed;
        elapsed.start();
        auto* recorder =
            new SaveAviThread(folder.filePath(QStringLiteral("live.avi")), &live.picture, width);
        const QPointer<SaveAviThread> thread = recorder; // it deletes itself once stopped
        runEventLoop(recordMs);
        const qint64 dropped = recorder->framesDropped();
        const qint64 frames = recorder->framesWritten();
        const double seconds = elapsed.nsecsElapsed() / 1e9;
        const double stall = watch.longestMs();
        recorder->StopRecording(); // closing waits for the disk; not part of the pace
        waitUntilGone(thread);
        report(state, seconds, frames, SaveAviThread::frameRateFor(width), stall);
        state.counters["dropped"] = double(dropped);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {{"640x480", 640, 480}, {"1280x1024", 1280, 1024}};
    for (const auto& s : sizes) {
        benchmark::RegisterBenchmark((std::string("Pacing/") + s.name).c_str(), pacing, s.width,
                                     s.height)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Recording/") + s.name).c_str(), recording,
                                     s.width, s.height)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRecording against the pacing alone in this process (medians):\n");
    bool met = true;
    for (const auto& s : sizes) {
        const std::string pace = std::string("Pacing/") + s.name;
        const std::string rec = std::string("Recording/") + s.name;
        reporter.printRatio(std::string(s.name) + " time per frame, recording / pacing", rec, pace);
        const double pct = reporter.counter(rec, "pct_of_rate");
        const bool paced = std::abs(pct - 100) <= 1;
        std::printf("  %-48s %.1f frames/s at a rate of %d = %.1f%% of elapsed x rate   goal "
                    "within 1%%: %s\n",
                    (std::string(s.name) + " frames").c_str(),
                    reporter.counter(rec, "frames_per_s"), SaveAviThread::frameRateFor(s.width),
                    pct, paced ? "met" : "MISSED");
        const double stall = reporter.counter(rec, "max_gui_stall_ms");
        const bool smooth = stall <= 50;
        std::printf("  %-48s %.1f ms (pacing alone %.1f ms, %.0f frames dropped)   goal <= 50 ms: "
                    "%s\n",
                    (std::string(s.name) + " longest GUI-thread stall").c_str(), stall,
                    reporter.counter(pace, "max_gui_stall_ms"), reporter.counter(rec, "dropped"),
                    smooth ? "met" : "MISSED");
        met = met && paced && smooth;
    }
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
