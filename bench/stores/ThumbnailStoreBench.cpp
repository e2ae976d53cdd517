// A store of 10,000 entries: saving, reading and loading into a list (with the check that each
// file still exists), each against a flat file of the same bytes written or read in one go.
// Then loading with pruning: stores of 10,000 and 100,000 entries whose files all exist, against
// the same stores with every tenth file missing, whose entries the load drops. Goal: pruning
// keeps the load linear, at most 1.3× the time of the store with nothing to drop.
#include "../pipeline/RatioReporter.h"
#include "library/stores/ThumbnailStore.h"
#include "library/stores/ThumbnailStores.h"
#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Fixture size, which the count checks in storeRead and storeLoadIntoList rely on too.
constexpr int entryCount = 10000;
// Both counts are multiples of ten, so exactly count / 10 entries go missing and loadWithPruning
// can work out its expected count by division.
const int pruneCounts[] = {10000, 100000};

// A few distinct thumbnails with some texture, so their JPEG size is a camera's.
const QList<QByteArray>& thumbnails() {
    // Built once, on the first call. The fixed seed gives the same pictures in every run, so
    // payload sizes stay comparable between runs.
    static const QList<QByteArray> list = [] {
        QList<QByteArray> made;
        QRandomGenerator random(11);
        for (int t = 0; t < 16; ++t) {
            QImage image(120, 90, QImage::Format_RGB32);
            // Red and green are smooth ramps shifted by t; blue is noise from 96 to 159, which
            // keeps the JPEG from shrinking to almost nothing.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y,
                                   qRgb((x * 2 + t * 13) & 255, (y * 3 + t * 7) & 255,
                                        int(random.bounded(64)) + 96));
            // The temporary painter ends with this statement, so the image is no longer being
            // painted on when it is encoded.
            QPainter(&image).drawEllipse(10 + t, 10, 60, 50);
            made << ThumbnailCodec::encode(image);
        }
        return made;
    }();
    return list;
}

// count entries whose photos exist, in a store; with missing set, every tenth entry names a
// photo that is not there.
QList<ThumbnailEntry> photoEntries(const QTemporaryDir& dir, int count, bool missing) {
    QList<ThumbnailEntry> entries;
    entries.reserve(count);
    // Only Photos is created. Gone never is, so a path below it cannot exist.
    QDir().mkpath(dir.filePath("Photos"));
    for (int i = 0; i < count; ++i) {
        // The index is padded to eight digits, so names are unique and equally long: 42 gives
        // 240101123000000042.
        const QString base = QStringLiteral("2401011230%1").arg(i, 8, 10, QLatin1Char('0'));
        // Picks 5, 15, 25 and so on, spreading the gaps evenly: 1,000 of 10,000 entries.
        const bool gone = missing && i % 10 == 5;
        const QString path = dir.filePath((gone ? "Gone/" : "Photos/") + base + ".jpg");
        // Stores sharing a folder use the same names, so files made for an earlier store are
        // reused. They stay empty: only their existence matters here.
        if (!gone && !QFileInfo::exists(path))
            QFile(path).open(QIODevice::WriteOnly);
        // The 16 pictures repeat in turn: entry 16 has the picture of entry 0 again.
        entries.append({thumbnails()[i % thumbnails().size()], path, base});
    }
    return entries;
}

struct Fixture {
    QTemporaryDir dir;
    QList<ThumbnailEntry> entries;
    QByteArray flat; // the same payload as one block
    QString store;

    Fixture() {
        store = dir.filePath("mv.db");
        entries = photoEntries(dir, entryCount, false);
        // Fields are joined without lengths or separators, so the flat file carries the bare
        // payload and the ratios show what the store's format and handling add.
        for (const ThumbnailEntry& e : entries) {
            flat += e.thumbnail;
            flat += e.fileName.toUtf8();
            flat += e.infoText.toUtf8();
        }
        ThumbnailStore::write(store, entries);
    }
};

// Built on the first call and kept until exit. main calls it before any benchmark runs, so the
// set-up is not timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The stores of the pruning cases: "<count>-none.db" and "<count>-tenth.db".
struct PruneFixture {
    QTemporaryDir dir;
    QString store(int count, bool missing) const {
        return dir.filePath(QStringLiteral("%1-%2.db").arg(count).arg(missing ? "tenth" : "none"));
    }
    // All four stores share one folder of photos. The 100,000 pass only adds the files the 10,000
    // pass has not made.
    PruneFixture() {
        for (const int count : pruneCounts)
            for (const bool missing : {false, true})
                ThumbnailStore::write(store(count, missing), photoEntries(dir, count, missing));
    }
};

PruneFixture& pruneFixture() {
    static PruneFixture f;
    return f;
}

// The baseline for StoreSave. It also leaves flat.bin behind, which flatRead needs, so it has to
// run first.
void flatWrite(benchmark::State& state) {
    const QString path = fixture().dir.filePath("flat.bin");
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(fixture().flat);
        // flush hands Qt's buffer to the kernel, and fsync then waits for the disk; without both,
        // the time would leave out part of the write.
        f.flush();
        ::fsync(f.handle());
    }
}

// Writes the same entries over the same store each time, so the read benchmarks that follow find
// unchanged content.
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
        // Keeps the compiler from dropping a result nobody uses.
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

// One list serves all iterations, so the count only matches if each load replaces the earlier
// entries instead of adding to them.
void storeLoadIntoList(benchmark::State& state) {
    ThumbnailList list;
    for (auto _ : state) {
        ThumbnailStores::LoadThumbnailStore(fixture().store, list);
        if (list.imageCount() != entryCount)
            state.SkipWithError("load failed");
    }
}

void loadWithPruning(benchmark::State& state, int count, bool missing) {
    const QString store = pruneFixture().store(count, missing);
    // With a tenth missing, 10,000 entries must leave 9,000 and 100,000 must leave 90,000; any
    // other count means the pruning went wrong.
    const int expected = missing ? count - count / 10 : count;
    ThumbnailList list;
    for (auto _ : state) {
        ThumbnailStores::LoadThumbnailStore(store, list);
        if (list.imageCount() != expected)
            state.SkipWithError("load failed");
    }
}

// Wall time is used because waiting for the disk costs hardly any CPU time. The iteration count is
// fixed, and five repetitions give the aggregates a median.
void configure(benchmark::internal::Benchmark* b, int iterations) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(iterations)
        ->Repetitions(5)
        ->DisplayAggregatesOnly();
}

// Used both to register a case and to look up its time, so the two cannot drift apart: 10000 with
// true gives LoadPruning/10000/tenth-missing.
std::string pruneName(int count, bool missing) {
    return "LoadPruning/" + std::to_string(count) + (missing ? "/tenth-missing" : "/none-missing");
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark flags out of argv. The fixtures are then built ahead of the runs.
    benchmark::Initialize(&argc, argv);
    (void)fixture();
    (void)pruneFixture();
    // Registration order matters: FlatWrite comes before FlatRead, which reads its file.
    configure(benchmark::RegisterBenchmark("FlatWrite", flatWrite), 3);
    configure(benchmark::RegisterBenchmark("StoreSave", storeSave), 3);
    configure(benchmark::RegisterBenchmark("FlatRead", flatRead), 3);
    configure(benchmark::RegisterBenchmark("StoreRead", storeRead), 3);
    configure(benchmark::RegisterBenchmark("StoreLoadIntoList", storeLoadIntoList), 3);
    for (const int count : pruneCounts)
        for (const bool missing : {false, true})
            configure(benchmark::RegisterBenchmark(pruneName(count, missing).c_str(),
                                                   loadWithPruning, count, missing),
                      count >= 100000 ? 1 : 3);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d entries, %.1f MB of thumbnails (medians of this run):\n", entryCount,
                fixture().flat.size() / 1e6);
    // Prints one time against its goal. A time of zero or less counts as not measured: it prints
    // nothing and does not fail the goal.
    const auto seconds = [&](const char* what, const std::string& name, double goal) {
        const double s = reporter.seconds(name);
        if (s <= 0)
            return true;
        std::printf("  %-48s %7.3f s   goal <= %.1f s: %s\n", what, s, goal,
                    s <= goal ? "met" : "MISSED");
        return s <= goal;
    };
    bool met = seconds("save", "StoreSave", 1.0);
    reporter.printRatio("save / flat file write (synced)", "StoreSave", "FlatWrite");
    // &= does not short-circuit as && would, so later lines are still printed after a missed goal.
    met &= seconds("read (no decoding)", "StoreRead", 0.3);
    reporter.printRatio("read / flat file read", "StoreRead", "FlatRead");
    met &= seconds("load into the list, with the check of each file", "StoreLoadIntoList", 0.3);
    reporter.printRatio("load into the list / flat file read", "StoreLoadIntoList", "FlatRead");
    std::printf("Loading with pruning, against the same store with no file missing:\n");
    // Each size is compared with its own complete store: if that takes 100 ms, the pruned one may
    // take 130 ms.
    for (const int count : pruneCounts)
        met &= reporter.printRatio(std::to_string(count) + " entries, a tenth of the files missing",
                                   pruneName(count, true), pruneName(count, false), 1.3);
    // A missed goal shows only in this text; the exit status stays 0.
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
