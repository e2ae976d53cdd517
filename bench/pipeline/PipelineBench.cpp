// The live picture's per-frame work at three frame sizes against memcpy of the same frame, in the
// same run. Frames come from a virtual microscope through the capture object, as 32-bit pixels,
// the depth of the live picture.
//
//   Live/WxH/A      the frame pipeline's refresh: the latest frame turned straight out of the
//                   capture buffer into the live picture (angle 0 copies it), then stamped
//   TwoPass/WxH/A   the frame copied out first, then the copy turned into the picture, then
//                   stamped; the copy and the picture keep their buffers between frames
//   Rotate/WxH/A    the turn alone, frame to picture, with the pipeline's threads for 45°
//   Memcpy/WxH      one memcpy of the frame's bytes
//
// Goals at 2592×1944: angle 0 at most 1.5× memcpy, a quarter turn at most 2.5× memcpy. Turns by
// other angles are measured against OpenCV by bench_rotation.

#include "RatioReporter.h"
#include "capture/FramePipeline.h"
#include "capture/LiveFormat.h"
#include "capture/LivePicture.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureFactory.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"
#include "platform/image/BandWorkers.h"
#include "platform/image/ImageRotator.h"
#include "platform/image/TextStamp.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

const QSize frameSizes[] = {{640, 480}, {1600, 1200}, {2592, 1944}};
const int angles[] = {0, 90, 45};

std::string sizeName(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// A connected virtual microscope handing over one still frame of the size, and that frame.
struct Microscope {
    std::unique_ptr<CaptureDevice> capture;
    QImage frame;

    explicit Microscope(QSize size) {
        VirtualDeviceDescription device = VirtualDeviceDescription::defaultMicroscope();
        device.formats = {
            VideoFormat::fixed(QStringLiteral("RGB24"), size.width(), size.height(), 30)};
        device.still = true;
        auto registry = std::make_shared<VirtualDeviceRegistry>();
        registry->addDevice(device);
        capture = CaptureFactory(QStringLiteral("virtual"), registry).create();
        capture->SetVideoInput(0);
        capture->EnableSampleGrabber(true);
        capture->ExConnect(size.width(), size.height(), QString());
        capture->Run();
        QDeadlineTimer deadline(10000);
        while (!capture->GetSample(frame) && !deadline.hasExpired())
            QThread::msleep(5);
        // Only the frame in the slot is read from here on.
        capture->Stop();
    }
};

Microscope& microscope(QSize size) {
    static std::map<int, std::unique_ptr<Microscope>> microscopes;
    auto& m = microscopes[size.width()];
    if (!m)
        m = std::make_unique<Microscope>(size);
    return *m;
}

int stampHeight(const QImage& picture) {
    return FramePipeline::stampHeight(picture.width());
}

QString stampText() {
    return FramePipeline::dateTimeText(QDateTime::currentDateTime());
}

void finish(benchmark::State& state, const QImage& picture) {
    benchmark::DoNotOptimize(picture.constBits());
    benchmark::ClobberMemory();
    state.SetBytesProcessed(state.iterations() * picture.sizeInBytes());
}

void memcpyFrame(benchmark::State& state, QSize size) {
    const QImage& frame = microscope(size).frame;
    QImage copy(size, QImage::Format_RGB32);
    copy.fill(0u);
    for (auto _ : state) {
        std::memcpy(copy.bits(), frame.constBits(), size_t(frame.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    finish(state, copy);
}

// The pipeline's own refresh, with the stamp on. Each round the angle is set anew, so that the
// picture is made again from the same frame, as for a new frame.
void live(benchmark::State& state, QSize size, int angle) {
    Microscope& m = microscope(size);
    LivePicture picture;
    LiveFormat format;
    QTimer timer3;
    QAction on1(QStringLiteral("On"));
    on1.setCheckable(true);
    on1.setChecked(true);
    FramePipeline pipeline({&timer3, &on1}, format, picture);
    pipeline.setCapture(m.capture.get());
    int round = 0;
    for (auto _ : state) {
        // A full turn more or less leaves the picture the same but counts as a new angle.
        format.setRotationAngle(angle + (++round % 2) * 360);
        pipeline.Timer3Timer();
    }
    finish(state, picture.image());
}

void twoPass(benchmark::State& state, QSize size, int angle) {
    Microscope& m = microscope(size);
    BandWorkers workers;
    ImageRotator rotator;
    rotator.setWorkers(&workers);
    TextStamp stamp;
    QImage copy, picture;
    for (auto _ : state) {
        m.capture->GetSample(copy);
        rotator.rotate(copy, angle, picture);
        stamp.draw(picture, stampText(), stampHeight(picture));
    }
    finish(state, picture);
}

void rotateOnly(benchmark::State& state, QSize size, int angle) {
    const QImage& frame = microscope(size).frame;
    BandWorkers workers;
    ImageRotator rotator;
    rotator.setWorkers(&workers);
    QImage picture;
    for (auto _ : state)
        rotator.rotate(frame, angle, picture);
    finish(state, picture);
}

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.2)
        ->Repetitions(5)
        ->DisplayAggregatesOnly();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    for (const QSize size : frameSizes) {
        const std::string s = sizeName(size);
        configure(benchmark::RegisterBenchmark(("Memcpy/" + s).c_str(), memcpyFrame, size));
        for (const int angle : angles) {
            const std::string a = std::to_string(angle);
            configure(
                benchmark::RegisterBenchmark(("Live/" + s + "/" + a).c_str(), live, size, angle));
            configure(benchmark::RegisterBenchmark(("TwoPass/" + s + "/" + a).c_str(), twoPass,
                                                   size, angle));
            if (angle != 0)
                configure(benchmark::RegisterBenchmark(("Rotate/" + s + "/" + a).c_str(),
                                                       rotateOnly, size, angle));
        }
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nPer-frame work against memcpy of the same frame (medians of this run, %d "
                "threads for 45°):\n",
                BandWorkers::defaultThreads());
    bool met = true;
    for (const QSize size : frameSizes) {
        const std::string s = sizeName(size), base = "Memcpy/" + s;
        const bool large = size.width() == 2592;
        for (const int angle : angles) {
            const std::string a = std::to_string(angle);
            const double goal = !large ? 0 : angle == 0 ? 1.5 : angle == 90 ? 2.5 : 0;
            met &= reporter.printRatio(s + " angle " + a + ": one pass, stamp",
                                       "Live/" + s + "/" + a, base, goal);
            reporter.printRatio(s + " angle " + a + ": copy first, then turn, stamp",
                                "TwoPass/" + s + "/" + a, base);
            if (angle != 0)
                reporter.printRatio(s + " angle " + a + ": turn alone", "Rotate/" + s + "/" + a,
                                    base);
        }
    }
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
