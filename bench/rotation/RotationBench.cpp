// Turns of a 2592 × 1944 live frame against OpenCV in the same run, each side with the same
// number of threads (the pipeline's, BandWorkers::defaultThreads()):
//
//   Ours/45          ImageRotator at 45°, nearest pixel, grey corners, rows shared by the workers
//   OpenCV/45        cv::warpAffine with INTER_NEAREST and a constant grey border onto the same
//                    canvas, cv::setNumThreads(the same count)
//   Ours/90          the quarter turn (one thread: it is bound by memory)
//   OpenCV/90        cv::rotate(ROTATE_90_COUNTERCLOCKWISE), the same count of threads
//
// Goal: any other angle than a quarter turn (45° as the case) at most 0.8× OpenCV's time.

#include "../pipeline/RatioReporter.h"
#include "platform/image/BandWorkers.h"
#include "platform/image/ImageRotator.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int width = 2592, height = 1944;

const QImage& frame() {
    static const QImage picture = [] {
        QImage p(width, height, QImage::Format_RGB32);
        quint32 noise = 7;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<quint32*>(p.scanLine(y));
            for (int x = 0; x < width; ++x) {
                noise = noise * 1664525u + 1013904223u;
                row[x] = qRgb((x >> 2) + (noise >> 28), (y >> 2) + (noise >> 26 & 15), 128);
            }
        }
        return p;
    }();
    return picture;
}

cv::Mat matOf(const QImage& picture) {
    return cv::Mat(picture.height(), picture.width(), CV_8UC4,
                   const_cast<uchar*>(picture.constBits()), size_t(picture.bytesPerLine()));
}

void ours(benchmark::State& state, int angle) {
    BandWorkers workers;
    ImageRotator rotator;
    rotator.setWorkers(&workers);
    QImage picture;
    for (auto _ : state)
        rotator.rotate(frame(), angle, picture);
    benchmark::DoNotOptimize(picture.constBits());
}

void openCvFree(benchmark::State& state, int angle) {
    cv::setNumThreads(BandWorkers::defaultThreads());
    const QSize canvas = ImageRotator::turnedSize(frame().size(), angle);
    // The same map as ours: the frame's centre lands on the canvas's centre.
    cv::Mat matrix = cv::getRotationMatrix2D(cv::Point2f(width / 2.0f, height / 2.0f), angle, 1.0);
    matrix.at<double>(0, 2) += (canvas.width() - width) / 2.0;
    matrix.at<double>(1, 2) += (canvas.height() - height) / 2.0;
    const cv::Mat source = matOf(frame());
    cv::Mat turned(canvas.height(), canvas.width(), CV_8UC4);
    for (auto _ : state)
        cv::warpAffine(source, turned, matrix, turned.size(), cv::INTER_NEAREST,
                       cv::BORDER_CONSTANT, cv::Scalar(128, 128, 128, 255));
    benchmark::DoNotOptimize(turned.data);
}

void openCvQuarter(benchmark::State& state) {
    cv::setNumThreads(BandWorkers::defaultThreads());
    const cv::Mat source = matOf(frame());
    cv::Mat turned(width, height, CV_8UC4);
    for (auto _ : state)
        cv::rotate(source, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
    benchmark::DoNotOptimize(turned.data);
}

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.3)
        ->Repetitions(5)
        ->DisplayAggregatesOnly();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    frame();
    configure(benchmark::RegisterBenchmark("Ours/45", ours, 45));
    configure(benchmark::RegisterBenchmark("OpenCV/45", openCvFree, 45));
    configure(benchmark::RegisterBenchmark("Ours/90", ours, 90));
    configure(benchmark::RegisterBenchmark("OpenCV/90", openCvQuarter));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nTurns of a %dx%d frame against OpenCV %s, %d threads each (medians):\n", width,
                height, CV_VERSION, BandWorkers::defaultThreads());
    const bool met =
        reporter.printRatio("45°: ours / warpAffine nearest", "Ours/45", "OpenCV/45", 0.8);
    reporter.printRatio("90°: ours / cv::rotate", "Ours/90", "OpenCV/90");
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
