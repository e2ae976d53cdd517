// The AVI writer at 640 × 480, 1280 × 1024 and 2592 × 1944, each row against a baseline measured
// in the same run, as medians of repeated runs with their spread:
//
//   Convert/WxH         a picture packed into one frame's bytes: 24-bit, bottom-up rows
//   Libyuv/WxH          libyuv's ARGBToRGB24 of the same picture, flipped by a negative height
//   CopyPicture/WxH     memcpy of the picture
//   WriteFrameCall/WxH  what writeFrame costs its caller (the disk is the writer's own thread)
//   RawFileWrite/WxH    the frames' bytes written in frame-sized blocks and synced to the disk
//   RecordToDisk/WxH    open, the same frames as fast as the writer takes them without skipping
//                       one, close, synced to the disk
//   PacedRecording/WxH  a frame per period of the file's rate, scheduled against the start, as
//                       the recorder paces: frames a second it reaches
//
// Goal: the frame conversion at most 1.1× libyuv's. Files go to a temporary folder under TMPDIR.
#include "../pipeline/RatioReporter.h"
#include "library/avi/AviWriter.h"
#include "library/avi/DibFrameConverter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <libyuv/convert_from_argb.h>
#include <map>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
    int width;
    int height;
};
const Size sizes[] = {{640, 480}, {1280, 1024}, {2592, 1944}};
// Each run to disk writes about this much, whatever the frame size.
constexpr qint64 bytesToDisk = qint64(192) << 20;
// The recorder's file rate for a frame width.
int rateFor(int width) {
    return width > 640 ? 15 : 30;
}

std::string sizeName(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(x & 255, y & 255, (x + y) & 255);
    }
    return image;
}

qint64 frameBytes(int width, int height) {
    return DibFrameConverter::strideFor(width) * height;
}

int framesToDisk(int width, int height) {
    return int(std::max<qint64>(8, bytesToDisk / frameBytes(width, height)));
}

void waitUntilDone(const AviWriter& writer, qint64 frames) {
    while (writer.framesWritten() + writer.framesDropped() < frames)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool syncFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

void convert(benchmark::State& state, int width, int height) {
    const QImage image = picture(width, height);
    const DibFrameConverter converter(width, height);
    std::vector<uchar> frame(size_t(converter.frameBytes()));
    for (auto _ : state) {
        converter.convert(image, frame.data());
        benchmark::ClobberMemory();
    }
}

void libyuvConvert(benchmark::State& state, int width, int height) {
    const QImage image = picture(width, height);
    const int stride = int(DibFrameConverter::strideFor(width));
    std::vector<uchar> frame(size_t(frameBytes(width, height)));
    for (auto _ : state) {
        libyuv::ARGBToRGB24(image.constBits(), int(image.bytesPerLine()), frame.data(), stride,
                            width, -height);
        benchmark::ClobberMemory();
    }
}

void copyPicture(benchmark::State& state, int width, int height) {
    const QImage image = picture(width, height);
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::ClobberMemory();
    }
}

// Only the call is timed; between calls the writer catches up, so no frame is skipped.
void writeFrameCall(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const QImage image = picture(width, height);
    AviWriter writer;
    if (!writer.open(dir.filePath("call.avi"), width, height, 15)) {
        state.SkipWithError("cannot open");
        return;
    }
    qint64 frames = 0;
    for (auto _ : state) {
        waitUntilDone(writer, frames);
        const auto start = Clock::now();
        writer.writeFrame(image);
        state.SetIterationTime(seconds(Clock::now() - start));
        ++frames;
    }
    writer.close();
    state.counters["dropped"] = double(writer.framesDropped());
}

// The same bytes as a recording, in frame-sized blocks from open to a synced close; per frame.
void rawFileWrite(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const std::vector<char> block(size_t(8 + frameBytes(width, height)), 'x');
    const int frames = framesToDisk(width, height);
    for (auto _ : state) {
        const auto start = Clock::now();
        QFile::remove(dir.filePath("raw.bin"));
        QFile file(dir.filePath("raw.bin"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        for (int i = 0; i < frames; ++i)
            file.write(block.data(), qint64(block.size()));
        ::fsync(file.handle());
        file.close();
        state.SetIterationTime(seconds(Clock::now() - start) / frames);
    }
}

// Frames fed as fast as the writer takes them without skipping one, from open to a closed file
// synced to the disk; per frame.
void recordToDisk(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const QImage image = picture(width, height);
    const int frames = framesToDisk(width, height);
    const QString path = dir.filePath("disk.avi");
    for (auto _ : state) {
        const auto start = Clock::now();
        AviWriter writer;
        if (!writer.open(path, width, height, 15)) {
            state.SkipWithError("cannot open");
            return;
        }
        for (int i = 0; i < frames; ++i) {
            waitUntilDone(writer, i - 1);
            writer.writeFrame(image);
        }
        writer.close();
        syncFile(path);
        state.SetIterationTime(seconds(Clock::now() - start) / frames);
        state.counters["dropped"] = double(writer.framesDropped());
    }
}

// The recorder's pace: one frame per period of the file's rate, scheduled against the start; the
// longest call and the frames that made it.
void pacedRecording(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const QImage image = picture(width, height);
    constexpr int frames = 100;
    for (auto _ : state) {
        double longest = 0;
        AviWriter writer;
        const int rate = rateFor(width);
        writer.open(dir.filePath("paced.avi"), width, height, rate);
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_until(start +
                                          std::chrono::nanoseconds(i * 1'000'000'000ll / rate));
            const auto callStart = Clock::now();
            writer.writeFrame(image);
            longest = std::max(longest, seconds(Clock::now() - callStart) * 1000);
        }
        writer.close();
        const double elapsed = seconds(Clock::now() - start);
        state.SetIterationTime(elapsed / frames);
        state.counters["frames_per_s"] = writer.framesWritten() / elapsed;
        state.counters["longest_call_ms"] = longest;
        state.counters["dropped"] = double(writer.framesDropped());
    }
}

void configure(benchmark::internal::Benchmark* b, int repetitions = 5) {
    b->Unit(benchmark::kMillisecond)->Repetitions(repetitions)->DisplayAggregatesOnly();
}

} // namespace

int main(int argc, char** argv) {
    for (const Size& s : sizes) {
        const std::string n = sizeName(s.width, s.height);
        // Short and close to each other: more repetitions even out a busy machine.
        configure(benchmark::RegisterBenchmark(("Convert/" + n).c_str(), convert, s.width, s.height)
                      ->MinTime(0.3)
                      ->UseRealTime(),
                  9);
        configure(
            benchmark::RegisterBenchmark(("Libyuv/" + n).c_str(), libyuvConvert, s.width, s.height)
                ->MinTime(0.3)
                ->UseRealTime(),
            9);
        configure(benchmark::RegisterBenchmark(("CopyPicture/" + n).c_str(), copyPicture, s.width,
                                               s.height)
                      ->MinTime(0.2)
                      ->UseRealTime());
        configure(benchmark::RegisterBenchmark(("WriteFrameCall/" + n).c_str(), writeFrameCall,
                                               s.width, s.height)
                      ->Iterations(60)
                      ->UseManualTime());
        configure(benchmark::RegisterBenchmark(("RawFileWrite/" + n).c_str(), rawFileWrite, s.width,
                                               s.height)
                      ->Iterations(1)
                      ->UseManualTime());
        configure(benchmark::RegisterBenchmark(("RecordToDisk/" + n).c_str(), recordToDisk, s.width,
                                               s.height)
                      ->Iterations(1)
                      ->UseManualTime());
    }
    for (const Size& s : {sizes[0], sizes[1]})
        configure(
            benchmark::RegisterBenchmark(("PacedRecording/" + sizeName(s.width, s.height)).c_str(),
                                         pacedRecording, s.width, s.height)
                ->Iterations(1)
                ->UseManualTime(),
            3);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios (medians of this run, with the spread of each side):\n");
    bool met = true;
    for (const Size& s : sizes) {
        const std::string n = sizeName(s.width, s.height);
        met &= reporter.printRatio(n + " frame conversion / libyuv ARGBToRGB24 + flip",
                                   "Convert/" + n, "Libyuv/" + n, 1.1);
        reporter.printRatio(n + " writeFrame call / copy of the picture", "WriteFrameCall/" + n,
                            "CopyPicture/" + n);
        reporter.printRatio(n + " frame to a closed, synced file / synced write",
                            "RecordToDisk/" + n, "RawFileWrite/" + n);
    }
    for (const Size& s : {sizes[0], sizes[1]}) {
        const std::string n = sizeName(s.width, s.height);
        const std::string paced = "PacedRecording/" + n;
        const double fps = reporter.counter(paced, "frames_per_s");
        if (fps > 0)
            std::printf(
                "  %-48s %6.1f frames/s = %.0f%% of the file's rate, longest call %.1f ms\n",
                (n + " paced recording").c_str(), fps, 100 * fps / rateFor(s.width),
                reporter.counter(paced, "longest_call_ms"));
    }
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
