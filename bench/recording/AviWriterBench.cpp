// What the AVI writer costs the thread that owns the pictures, and how fast frames reach the
// disk, each against a baseline measured in the same run: a plain copy of the picture, a plain
// sequential file write of the same bytes, and the recorder's pace of one frame per period of
// the file's rate (30 frames a second, 15 above a width of 640).
#include "library/avi/AviWriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
    int width;
    int height;
};
const Size sizes[] = {{640, 480}, {1280, 1024}, {2592, 1944}};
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

void waitUntilDone(const AviWriter& writer, qint64 frames) {
    while (writer.framesWritten() + writer.framesDropped() < frames)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void copyPicture(benchmark::State& state, int width, int height) {
    const QImage image = picture(width, height);
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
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

constexpr int framesToDisk = 60;

qint64 chunkBytes(int width, int height) {
    return 8 + qint64((width * 3 + 3) / 4 * 4) * height;
}

// The same bytes as a recording, written in frame-sized blocks from open to close.
void rawFileWrite(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const std::vector<char> block(size_t(chunkBytes(width, height)), 'x');
    for (auto _ : state) {
        const auto start = Clock::now();
        QFile::remove(dir.filePath("raw.bin"));
        QFile file(dir.filePath("raw.bin"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        for (int i = 0; i < framesToDisk; ++i)
            file.write(block.data(), qint64(block.size()));
        file.close();
        state.SetIterationTime(seconds(Clock::now() - start) / framesToDisk);
    }
}

// Frames fed as fast as the writer takes them without skipping one, from open to a closed file.
void recordToDisk(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const QImage image = picture(width, height);
    for (auto _ : state) {
        const auto start = Clock::now();
        AviWriter writer;
        if (!writer.open(dir.filePath("disk.avi"), width, height, 15)) {
            state.SkipWithError("cannot open");
            return;
        }
        for (int i = 0; i < framesToDisk; ++i) {
            waitUntilDone(writer, i - 1);
            writer.writeFrame(image);
        }
        writer.close();
        state.SetIterationTime(seconds(Clock::now() - start) / framesToDisk);
        state.counters["dropped"] = double(writer.framesDropped());
    }
}

// The recorder's pace: one frame per period of the file's rate, scheduled against the start; the
// longest call and the frames that made it.
void pacedRecording(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const QImage image = picture(width, height);
    constexpr int frames = 100;
    double longest = 0;
    double framesPerSecond = 0;
    for (auto _ : state) {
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
        framesPerSecond = writer.framesWritten() / seconds(Clock::now() - start);
        state.counters["dropped"] = double(writer.framesDropped());
    }
    state.counters["longest_call_ms"] = longest;
    state.counters["frames_per_s"] = framesPerSecond;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            times[name] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                counters[name][counter] = value;
        }
    }
    std::map<std::string, double> times;
    std::map<std::string, std::map<std::string, double>> counters;
};

double find(const std::map<std::string, double>& map, const std::string& prefix) {
    for (const auto& [name, value] : map)
        if (name.rfind(prefix, 0) == 0)
            return value;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (const Size& s : sizes) {
        const std::string n = sizeName(s.width, s.height);
        benchmark::RegisterBenchmark(("CopyPicture/" + n).c_str(), copyPicture, s.width, s.height)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WriteFrameCall/" + n).c_str(), writeFrameCall, s.width,
                                     s.height)
            ->Iterations(60)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RawFileWrite/" + n).c_str(), rawFileWrite, s.width, s.height)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RecordToDisk/" + n).c_str(), recordToDisk, s.width, s.height)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const Size& s : {sizes[0], sizes[1]})
        benchmark::RegisterBenchmark(("PacedRecording/" + sizeName(s.width, s.height)).c_str(),
                                     pacedRecording, s.width, s.height)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (same run):\n");
    for (const Size& s : sizes) {
        const std::string n = sizeName(s.width, s.height);
        const double copy = find(reporter.times, "CopyPicture/" + n);
        const double call = find(reporter.times, "WriteFrameCall/" + n);
        const double raw = find(reporter.times, "RawFileWrite/" + n);
        const double disk = find(reporter.times, "RecordToDisk/" + n);
        if (copy > 0 && call > 0)
            std::printf("  %-10s writeFrame call / copy of the picture: %.2fx (%.2f ms)\n",
                        n.c_str(), call / copy, call);
        if (raw > 0 && disk > 0)
            std::printf(
                "  %-10s frame to a closed file / plain file write: %.2fx (%.2f ms a frame)\n",
                n.c_str(), disk / raw, disk);
    }
    for (const Size& s : {sizes[0], sizes[1]}) {
        const std::string n = sizeName(s.width, s.height);
        for (const auto& [name, values] : reporter.counters) {
            if (name.rfind("PacedRecording/" + n, 0) != 0)
                continue;
            const double target = rateFor(s.width);
            std::printf("  %-10s paced recording: %.1f frames/s = %.0f%% of the file's rate, "
                        "longest call %.1f ms\n",
                        n.c_str(), values.at("frames_per_s"),
                        100 * values.at("frames_per_s") / target, values.at("longest_call_ms"));
        }
    }
    benchmark::Shutdown();
    return 0;
}
