// The per-frame work of the live view at three frame sizes: copy the frame into the view's
// picture, turn it, stamp the date and time, against memcpy of the same frame in the same run.
//
//   Pipeline/WxH/A   the frame is copied into the view picture (angle 0), or into a frame buffer
//                    and turned from there into the view picture, then stamped
//   InPlace/WxH/A    the frame is copied into the view picture and turned in place, then stamped
//   Rotate/WxH/A     the turn alone, frame buffer to view picture
//   Memcpy/WxH       one memcpy of the frame's bytes

#include "RatioReporter.h"
#include "platform/image/ImageRotator.h"
#include "platform/image/TextStamp.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <string>

namespace {

const QSize frameSizes[] = {{640, 480}, {1600, 1200}, {2592, 1944}};
const int angles[] = {0, 90, 45};

std::string sizeName(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// A frame with texture everywhere, as a camera gives.
const QImage& frameOf(QSize size) {
    static std::map<int, QImage> frames;
    QImage& frame = frames[size.width()];
    if (frame.isNull()) {
        frame = QImage(size, QImage::Format_RGB32);
        quint32 noise = 12345;
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(frame.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                row[x] = qRgb((x >> 2) + (noise >> 28), (y >> 2) + (noise >> 26 & 15), 128);
            }
        }
    }
    return frame;
}

// As the capture layer's frame slot does it: the target takes the frame's size, row by row.
void copyFrame(const QImage& frame, QImage& target) {
    if (target.size() != frame.size() || target.format() != frame.format())
        target = QImage(frame.size(), frame.format());
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(target.scanLine(y), frame.constScanLine(y), size_t(frame.width()) * 4);
}

QString stampText() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

int stampHeight(const QImage& picture) {
    return picture.width() * 45 / 1600;
}

void finish(benchmark::State& state, const QImage& picture) {
    benchmark::DoNotOptimize(picture.constBits());
    benchmark::ClobberMemory();
    state.SetBytesProcessed(state.iterations() * picture.sizeInBytes());
}

void memcpyFrame(benchmark::State& state, QSize size) {
    const QImage& frame = frameOf(size);
    QImage copy(size, QImage::Format_RGB32);
    copy.fill(0u);
    for (auto _ : state) {
        std::memcpy(copy.bits(), frame.constBits(), size_t(frame.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    finish(state, copy);
}

void pipeline(benchmark::State& state, QSize size, int angle) {
    const QImage& frame = frameOf(size);
    ImageRotator rotator;
    TextStamp stamp;
    QImage buffer, picture;
    for (auto _ : state) {
        if (angle == 0) {
            copyFrame(frame, picture);
        } else {
            copyFrame(frame, buffer);
            rotator.rotate(buffer, angle, picture);
        }
        stamp.draw(picture, stampText(), stampHeight(picture));
    }
    finish(state, picture);
}

void inPlace(benchmark::State& state, QSize size, int angle) {
    const QImage& frame = frameOf(size);
    ImageRotator rotator;
    TextStamp stamp;
    QImage picture;
    for (auto _ : state) {
        copyFrame(frame, picture);
        rotator.rotate(picture, angle);
        stamp.draw(picture, stampText(), stampHeight(picture));
    }
    finish(state, picture);
}

void rotateOnly(benchmark::State& state, QSize size, int angle) {
    const QImage& frame = frameOf(size);
    ImageRotator rotator;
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
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    for (const QSize size : frameSizes) {
        const std::string s = sizeName(size);
        configure(benchmark::RegisterBenchmark(("Memcpy/" + s).c_str(), memcpyFrame, size));
        for (const int angle : angles) {
            const std::string a = std::to_string(angle);
            configure(benchmark::RegisterBenchmark(("Pipeline/" + s + "/" + a).c_str(), pipeline,
                                                   size, angle));
            configure(benchmark::RegisterBenchmark(("InPlace/" + s + "/" + a).c_str(), inPlace,
                                                   size, angle));
            if (angle != 0)
                configure(benchmark::RegisterBenchmark(("Rotate/" + s + "/" + a).c_str(),
                                                       rotateOnly, size, angle));
        }
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nPer-frame work against memcpy of the same frame (medians of this run):\n");
    bool met = true;
    for (const QSize size : frameSizes) {
        const std::string s = sizeName(size), base = "Memcpy/" + s;
        const bool large = size.width() == 2592;
        for (const int angle : angles) {
            const std::string a = std::to_string(angle);
            const double goal = angle == 0 ? 2.0 : (angle == 90 && large ? 3.5 : 0);
            met &= reporter.printRatio(s + " angle " + a + ": copy, turn, stamp",
                                       "Pipeline/" + s + "/" + a, base, goal);
            if (angle != 0)
                met &=
                    reporter.printRatio(s + " angle " + a + ": turn alone", "Rotate/" + s + "/" + a,
                                        base, angle == 90 && large ? 3.5 : 0);
            reporter.printRatio(s + " angle " + a + ": copy, turn in place, stamp",
                                "InPlace/" + s + "/" + a, base);
        }
    }
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
