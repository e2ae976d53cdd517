// Recording the live picture of the virtual microscope with the real pacing thread, against the
// same pacing with an empty request, in the same run. Files go to a temporary folder under
// TMPDIR.
//
//   Pacing/<size>      a request per period of the file's rate, scheduled against the start, each
//                      a blocking call to the GUI thread that does nothing, while the microscope
//                      streams
//   Recording/<size>   SaveAviThread recording the live picture for a few seconds; frames skipped
//                      because the disk fell behind count as not written
//
// Each reports its time per frame (so the ratio is recording over pacing), frames per second,
// frames against the elapsed time × the file's rate, and the longest time the GUI thread went
// without serving its event loop. Goals: the recording holds elapsed × rate frames within 1 %,
// and the GUI thread never stalls over 50 ms, at both sizes.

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
#include <map>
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
        QObject::connect(capture.get(), &CaptureDevice::newFrame, &picture,
                         [this] { capture->GetSample(picture.image()); });
        capture->Run();
        QDeadlineTimer deadline(10000);
        while (picture.isNull() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
        while (!worker->wait(QDeadlineTimer(5)))
            QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
        delete worker;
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
        while (thread)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        report(state, seconds, frames, SaveAviThread::frameRateFor(width), stall);
        state.counters["dropped"] = double(dropped);
    }
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto& values = results[run.run_name.function_name];
            values["seconds_per_frame"] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                values[name] = counter.value;
        }
    }
    std::map<std::string, std::map<std::string, double>> results;
};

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
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Recording/") + s.name).c_str(), recording,
                                     s.width, s.height)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (same run):\n");
    bool met = true;
    for (const auto& s : sizes) {
        const auto pace = reporter.results.find(std::string("Pacing/") + s.name);
        const auto rec = reporter.results.find(std::string("Recording/") + s.name);
        if (pace == reporter.results.end() || rec == reporter.results.end())
            continue;
        const double ratio = rec->second["seconds_per_frame"] / pace->second["seconds_per_frame"];
        const double pct = rec->second["pct_of_rate"];
        const double stall = rec->second["max_gui_stall_ms"];
        std::printf("  %-10s time per frame, recording / pacing alone: %.2fx\n", s.name, ratio);
        const bool paced = std::abs(pct - 100) <= 1;
        std::printf("  %-10s %.2f frames/s at a rate of %d = %.1f%% of elapsed x rate   goal "
                    "within 1%%: %s\n",
                    s.name, rec->second["frames_per_s"], SaveAviThread::frameRateFor(s.width), pct,
                    paced ? "met" : "MISSED");
        const bool smooth = stall <= 50;
        std::printf("  %-10s longest GUI-thread stall %.1f ms (pacing alone %.1f ms)   goal "
                    "<= 50 ms: %s\n",
                    s.name, stall, pace->second["max_gui_stall_ms"], smooth ? "met" : "MISSED");
        met = met && paced && smooth;
    }
    benchmark::Shutdown();
    return met ? 0 : 1;
}
