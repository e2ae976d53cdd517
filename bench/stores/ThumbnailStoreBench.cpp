// A store of 10,000 entries: saving, reading and loading into a list (with the check that each
// file still exists), each against a flat file of the same bytes written or read in one go.
#include "library/stores/ThumbnailStore.h"
#include "library/stores/ThumbnailStores.h"
#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int entryCount = 10000;

struct Fixture {
    QTemporaryDir dir;
    QList<ThumbnailEntry> entries;
    QByteArray flat; // the same payload as one block
    QString store;

    Fixture() {
        store = dir.filePath("mv.db");
        // A few distinct thumbnails with some texture, so their JPEG size is a camera's.
        QList<QByteArray> thumbnails;
        QRandomGenerator random(11);
        for (int t = 0; t < 16; ++t) {
            QImage image(120, 90, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y,
                                   qRgb((x * 2 + t * 13) & 255, (y * 3 + t * 7) & 255,
                                        int(random.bounded(64)) + 96));
            QPainter(&image).drawEllipse(10 + t, 10, 60, 50);
            thumbnails << ThumbnailCodec::encode(image);
        }
        QDir().mkpath(dir.filePath("Photos"));
        for (int i = 0; i < entryCount; ++i) {
            const QString base = QStringLiteral("2401011230%1").arg(i, 8, 10, QLatin1Char('0'));
            const QString path = dir.filePath("Photos/" + base + ".jpg");
            QFile(path).open(QIODevice::WriteOnly);
            entries.append({thumbnails[i % thumbnails.size()], path, base});
            flat += entries.back().thumbnail;
            flat += path.toUtf8();
            flat += base.toUtf8();
        }
        ThumbnailStore::write(store, entries);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void flatWrite(benchmark::State& state) {
    const QString path = fixture().dir.filePath("flat.bin");
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(fixture().flat);
        f.flush();
        ::fsync(f.handle());
    }
}

void storeSave(benchmark::State& state) {
    for (auto _ : state)
        if (!ThumbnailStore::write(fixture().store, fixture().entries))
            state.SkipWithError("save failed");
}

void flatRead(benchmark::State& state) {
    const QString path = fixture().dir.filePath("flat.bin");
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}

void storeRead(benchmark::State& state) {
    for (auto _ : state) {
        const ThumbnailStore::Reading reading = ThumbnailStore::read(fixture().store);
        if (reading.entries.size() != entryCount)
            state.SkipWithError("read failed");
    }
}

void storeLoadIntoList(benchmark::State& state) {
    ThumbnailList list;
    for (auto _ : state) {
        ThumbnailStores::LoadThumbnailStore(fixture().store, list);
        if (list.imageCount() != entryCount)
            state.SkipWithError("load failed");
    }
}

BENCHMARK(flatWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(storeSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(flatRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(storeRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(storeLoadIntoList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Keeps each benchmark's seconds per iteration for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    (void)fixture();
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    auto& s = recorder.seconds;
    const auto line = [&](const char* what, const std::string& name, const std::string& base,
                          double goal) {
        if (!s.count(name))
            return;
        std::printf("%-32s %7.3f s  goal <= %.1f s  %s  %.2fx the flat file\n", what, s[name], goal,
                    s[name] <= goal ? "met" : "MISSED", s.count(base) ? s[name] / s[base] : 0.0);
    };
    std::printf("\n%d entries, %.1f MB of thumbnails\n", entryCount, fixture().flat.size() / 1e6);
    line("save", "storeSave/iterations:5/real_time", "flatWrite/iterations:5/real_time", 1.0);
    line("read (no decoding)", "storeRead/iterations:5/real_time",
         "flatRead/iterations:5/real_time", 0.3);
    line("load into list, pruning", "storeLoadIntoList/iterations:5/real_time",
         "flatRead/iterations:5/real_time", 0.3);
    return 0;
}
