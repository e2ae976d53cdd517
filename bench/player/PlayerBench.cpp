// The player against FFmpeg itself, on a 1280×1024 recording at 15 frames a second written by
// the project's AVI writer and held in the page cache:
//   seeking:   a seek until its frame is painted, against one av_seek_frame and the decode of
//              that frame in this process;
//   scrubbing: 120 seeks 16 ms apart, as a pointer dragged to and fro, with the file in the page
//              cache and evicted from it: every seek answered or superseded, the last frame
//              exact, and no stall of the GUI thread over 50 ms;
//   playing:   the CPU of the whole player window playing the recording, against decoding and
//              converting the same frames alone at the same pace; every frame shown. The player
//              makes a frame only at the size it draws, so it converts fewer rows than the
//              baseline, which makes each whole frame. One play of 60 frames is one sample
//              on a noisy machine: rounds of the two sides in turn, compared by their medians,
//              with the lowest and highest of each.
// --play-only leaves seeking and scrubbing out; --play-rounds=N sets the rounds (7).
#include "../pipeline/RatioReporter.h"
#include "library/avi/AviWriter.h"
#include "player/TVideoFrm.h"
#include "player/media/FrameScaler.h"
#include "player/media/MediaPlayer.h"
#include "player/media/VideoDecoder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <thread>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

constexpr int width = 1280, height = 1024, rate = 15, frames = 60;

QImage benchFrame(int index) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x + index * 7) & 255, (y * 3 + index * 13) & 255, (x ^ y) & 255);
    }
    return image;
}

// The frame as the player draws it at size, each pixel the frame's one nearest to its centre.
QImage benchFrame(int index, QSize size) {
    const QImage whole = benchFrame(index);
    QImage drawn(size, QImage::Format_RGB32);
    FrameScaler scaler;
    scaler.setSizes(whole.size(), size);
    scaler.scaleRows(PixelRows::reading(whole), PixelRows::of(drawn), 0, whole.height());
    return drawn;
}

struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath("bench.avi");
    bool written = false;
    Fixture() {
        AviWriter writer;
        if (!writer.open(path, width, height, rate))
            return;
        for (int i = 0; i < frames; ++i) {
            writer.writeFrame(benchFrame(i));
            while (writer.framesWritten() + writer.framesDropped() < i)
                QThread::usleep(200);
        }
        writer.close();
        written = writer.framesWritten() == frames;
        warm();
    }
    void warm() const {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) {
            }
    }
    // Drops the file's pages from the page cache, as after a reboot.
    void evict() const {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A frame far from the last one, so every seek decodes anew.
int seekTarget(int i) {
    return (i * 37) % frames;
}

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

void avSeekAndDecode(benchmark::State& state) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(fixture().path).constData(), nullptr,
                            nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        state.SkipWithError("cannot open");
        return;
    }
    const AVCodec* codec = avcodec_find_decoder(format->streams[0]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[0]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int i = 0;
    for (auto _ : state) {
        av_seek_frame(format, 0, seekTarget(i++), AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(context);
        while (avcodec_receive_frame(context, frame) != 0) {
            if (av_read_frame(format, packet) < 0)
                break;
            avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
        benchmark::DoNotOptimize(frame->data[0]);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
}

// The player's display as the window has it: 580 × 435, the picture fitted to 543 × 435.
struct Stage {
    QWidget window;
    QWidget* display = new QWidget(&window);
    MediaPlayer player;
    Stage() {
        window.resize(597, 512);
        display->setGeometry(8, 2, 580, 435);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "the window was not shown\n");
        player.open(fixture().path, display);
        player.setDisplayRect(QRect(18, 0, 543, 435));
        waitUntilShown();
    }
    bool waitUntilShown(int timeoutMs = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (player.shownRequest() != player.lastRequest()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
};

void playerSeekToPainted(benchmark::State& state) {
    Stage stage;
    const FrameTiming timing = stage.player.timing();
    int i = 0;
    for (auto _ : state) {
        stage.player.setPosition(timing.startOf(seekTarget(i++)));
        if (!stage.waitUntilShown()) {
            state.SkipWithError("a seek was not answered");
            return;
        }
    }
}

struct ScrubResult {
    int seeks = 0;
    int answered = 0;
    int superseded = 0;
    int unanswered = 0;
    bool lastExact = false;
    double longestTickGapMs = 0; // between two ticks due 16 ms apart
    double longestCallMs = 0;    // one seek command on the GUI thread
};

ScrubResult scrub(bool cold) {
    if (cold)
        fixture().evict();
    Stage stage;
    if (cold)
        fixture().evict();
    ScrubResult result;
    std::map<quint64, int> painted;
    QObject::connect(&stage.player, &MediaPlayer::framePainted,
                     [&](int frame, quint64 request) { painted[request] = frame; });
    std::vector<quint64> requests;
    const qint64 length = stage.player.length();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(16);
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = -1;
    qint64 lastPosition = 0;
    QEventLoop loop;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick >= 0)
            result.longestTickGapMs = std::max(result.longestTickGapMs, (now - lastTick) / 1e6);
        lastTick = now;
        // The pointer goes to and fro across the bar, twice in all.
        const int i = int(requests.size());
        const double phase = std::fmod(i / 60.0, 1.0);
        lastPosition = qint64(length * (phase < 0.5 ? 2 * phase : 2 - 2 * phase));
        stage.player.setPosition(lastPosition);
        result.longestCallMs = std::max(result.longestCallMs, (clock.nsecsElapsed() - now) / 1e6);
        requests.push_back(stage.player.lastRequest());
        if (requests.size() == 120) {
            ticker.stop();
            loop.quit();
        }
    });
    ticker.start();
    loop.exec();
    stage.waitUntilShown();
    result.seeks = int(requests.size());
    const quint64 newestPainted = painted.empty() ? 0 : painted.rbegin()->first;
    for (quint64 request : requests) {
        if (painted.count(request))
            ++result.answered;
        else if (request < newestPainted)
            ++result.superseded;
        else
            ++result.unanswered;
    }
    const int expected = stage.player.timing().frameAt(lastPosition);
    result.lastExact =
        stage.player.shownFrame() == expected &&
        stage.player.shownPicture() == benchFrame(expected, stage.player.displayRect().size());
    return result;
}

bool reportScrub(const char* label, const ScrubResult& r) {
    const bool met = r.unanswered == 0 && r.lastExact && r.longestTickGapMs - 16 <= 50;
    std::printf("  %-20s %d seeks: %d answered, %d superseded, %d unanswered; last frame %s;\n"
                "  %-20s longest gap between ticks %.1f ms, longest seek call %.3f ms: %s\n",
                label, r.seeks, r.answered, r.superseded, r.unanswered,
                r.lastExact ? "exact" : "WRONG", "", r.longestTickGapMs, r.longestCallMs,
                met ? "met" : "MISSED");
    return met;
}

// One round of playing: the player window's CPU, and the same frames decoded and converted alone.
struct PlayRound {
    double playerCpu = 0;
    double pacedCpu = 0; // decode and convert alone, one frame every 1/15 s as the player does
    double loopCpu = 0;  // the same, one frame after the other
    double guiCpu = 0;   // of the player's CPU, its GUI thread's
    double mediaCpu = 0; // and its media thread's
    int distinctPainted = 0;
    qint64 skipped = 0;
    qint64 overwritten = 0;
};

// Decoding and converting every frame on this thread, paced at the rate or flat out. A thread
// that sleeps between frames runs them on colder caches, so the player is held against the
// paced figure.
double decodeAndConvertCpu(bool paced) {
    VideoDecoder decoder(fixture().path);
    QImage picture;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int k = 0; k < frames; ++k) {
        if (paced)
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(decoder.timing().startMicros(k)));
        decoder.decode(k, picture);
    }
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
}

// The CPU each thread of this process has used so far, by thread id, with the thread's name.
struct ThreadTimes {
    std::map<int, std::pair<QByteArray, double>> threads;
    static ThreadTimes now() {
        ThreadTimes t;
        for (const QString& entry :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const int tid = entry.toInt();
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
            if (tid <= 0 || !comm.open(QIODevice::ReadOnly))
                continue;
            // A thread's own CPU clock, as pthread_getcpuclockid makes it from the thread's id.
            const clockid_t clock = clockid_t((~unsigned(tid) << 3) | 6);
            timespec cpu{};
            if (clock_gettime(clock, &cpu) == 0)
                t.threads[tid] = {comm.readAll().trimmed(),
                                  double(cpu.tv_sec) + cpu.tv_nsec * 1e-9};
        }
        return t;
    }
    // The CPU since before of the threads named name (of the main thread when name is empty).
    double since(const ThreadTimes& before, const QByteArray& name) const {
        double sum = 0;
        for (const auto& [tid, thread] : threads) {
            if (name.isEmpty() ? tid != getpid() : thread.first != name)
                continue;
            const auto old = before.threads.find(tid);
            sum += thread.second - (old != before.threads.end() ? old->second.second : 0);
        }
        return sum;
    }
};

struct PlayerWindow {
    TVideoFrm window{nullptr, fixture().path};
    bool shown = false;
    PlayerWindow() {
        window.show();
        shown = QTest::qWaitForWindowExposed(&window);
    }
    bool stopped() const { return window.playBtnGlyph() == GlyphList::Play; }

    // The process's CPU from the play button to the end of the playback, from the start at
    // rest; false when the playback did not end.
    bool play(PlayRound& round) {
        QTest::mouseClick(window.ui().stopBtn, Qt::LeftButton);
        MediaPlayer& player = window.Player();
        if (!QTest::qWaitFor(
                [&] { return stopped() && player.shownRequest() == player.lastRequest(); }))
            return false;
        QTest::qWait(200);
        const MediaPlayer::Statistics before = player.statistics();
        std::vector<bool> shownFrames(frames, false);
        const QMetaObject::Connection painted =
            QObject::connect(&player, &MediaPlayer::framePainted,
                             [&](int frame, quint64) { shownFrames.at(size_t(frame)) = true; });
        const ThreadTimes threadsBefore = ThreadTimes::now();
        const double start = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        QTest::mouseClick(window.ui().playBtn, Qt::LeftButton);
        // Waited for in an event loop, as the program waits, until the end of playback is
        // reported: QTest::qWaitFor sleeps 10 ms at a time between passes, waking the GUI thread
        // a hundred times a second, which costs about a third of what the GUI thread spends on
        // the playback.
        QEventLoop loop;
        const QMetaObject::Connection ended =
            QObject::connect(&player, &MediaPlayer::notify, &loop, [&] {
                if (stopped())
                    loop.quit();
            });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(painted);
        QObject::disconnect(ended);
        if (!stopped())
            return false;
        round.playerCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
        const ThreadTimes threadsAfter = ThreadTimes::now();
        round.guiCpu = threadsAfter.since(threadsBefore, {});
        round.mediaCpu = threadsAfter.since(threadsBefore, "media");
        const MediaPlayer::Statistics after = player.statistics();
        round.distinctPainted = int(std::count(shownFrames.begin(), shownFrames.end(), true));
        round.skipped = after.skipped - before.skipped;
        round.overwritten = after.overwritten - before.overwritten;
        return true;
    }
};

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Rounds of playing and of its baseline, the two sides in turn (the first one leading in every
// other round) so that a machine that grows busier or quieter in the run moves both alike.
std::vector<PlayRound> playRounds(int rounds) {
    // How the file's pages came into the page cache moves the cost of reading them by a third:
    // a file that random seeks brought in piece by piece reads slower than one read from start
    // to end. Both sides play the file as after one reading from the disk, whatever ran before.
    fixture().evict();
    fixture().warm();
    std::vector<PlayRound> result;
    PlayerWindow player;
    if (!player.shown)
        return result;
    for (int r = 0; r < rounds; ++r) {
        PlayRound round;
        const bool baselineFirst = r % 2 == 0;
        if (baselineFirst)
            round.pacedCpu = decodeAndConvertCpu(true);
        if (!player.play(round))
            return result;
        if (!baselineFirst)
            round.pacedCpu = decodeAndConvertCpu(true);
        round.loopCpu = decodeAndConvertCpu(false);
        result.push_back(round);
    }
    return result;
}

bool reportPlay(const std::vector<PlayRound>& rounds, int asked) {
    std::printf(
        "\nPlaying %d frames at %d fps in the player window, %d rounds against decoding and\n"
        "converting them alone, each side in turn (medians, with the lowest and highest):\n",
        frames, rate, asked);
    if (int(rounds.size()) != asked) {
        std::printf("  a playback did not end: MISSED\n");
        return false;
    }
    const auto column = [&](double PlayRound::*field) {
        std::vector<double> values;
        for (const PlayRound& round : rounds)
            values.push_back(round.*field);
        return values;
    };
    const auto ratios = [&](double PlayRound::*baseline) {
        std::vector<double> values;
        for (const PlayRound& round : rounds)
            values.push_back(round.*baseline > 0 ? round.playerCpu / round.*baseline : 0);
        return values;
    };
    const auto line = [](const char* label, const std::vector<double>& values, double scale,
                         const char* unit) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        std::printf("  %-40s %7.2f%s (%.2f-%.2f)", label, median(values) * scale, unit,
                    *low * scale, *high * scale);
    };
    line("player CPU", column(&PlayRound::playerCpu), 1e3, " ms");
    std::printf("\n");
    line("  of which the GUI thread", column(&PlayRound::guiCpu), 1e3, " ms");
    std::printf("\n");
    line("  and the media thread", column(&PlayRound::mediaCpu), 1e3, " ms");
    std::printf("\n");
    line("decode and convert, paced", column(&PlayRound::pacedCpu), 1e3, " ms");
    std::printf("\n");
    line("decode and convert, flat out", column(&PlayRound::loopCpu), 1e3, " ms");
    std::printf("\n");
    const double paced = median(column(&PlayRound::pacedCpu));
    const double ratio = paced > 0 ? median(column(&PlayRound::playerCpu)) / paced : 0;
    const std::vector<double> pacedRatios = ratios(&PlayRound::pacedCpu);
    const auto [low, high] = std::minmax_element(pacedRatios.begin(), pacedRatios.end());
    std::printf("  %-40s %7.2fx (rounds %.2f-%.2f)   goal <= 1.50x: %s\n",
                "player CPU / decode and convert, paced", ratio, *low, *high,
                ratio <= 1.5 ? "met" : "MISSED");
    line("player CPU / decode and convert, flat out", ratios(&PlayRound::loopCpu), 1, "x");
    std::printf("\n  rounds, paced:");
    for (double r : pacedRatios)
        std::printf(" %.2f", r);
    bool everyFrame = true;
    for (const PlayRound& round : rounds)
        everyFrame &=
            round.distinctPainted == frames && round.skipped == 0 && round.overwritten == 0;
    const PlayRound& worst =
        *std::min_element(rounds.begin(), rounds.end(), [](const PlayRound& a, const PlayRound& b) {
            return a.distinctPainted - a.skipped - a.overwritten <
                   b.distinctPainted - b.skipped - b.overwritten;
        });
    std::printf("\n  frames shown (the worst round) %d of %d, skipped %lld, replaced before shown "
                "%lld: %s\n",
                worst.distinctPainted, frames, static_cast<long long>(worst.skipped),
                static_cast<long long>(worst.overwritten), everyFrame ? "met" : "MISSED");
    return ratio <= 1.5 && everyFrame;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!fixture().written) {
        std::fprintf(stderr, "the recording could not be written\n");
        return 1;
    }
    // --play-rounds=N sets the rounds of playing; --play-only leaves seeking and scrubbing out
    // (for a profiler that should see the playback alone).
    int rounds = 7;
    bool playOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--play-rounds=", 14) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 14));
        else if (qstrcmp(argv[i], "--play-only") == 0)
            playOnly = true;
    }
    bool met = true;
    if (!playOnly) {
        for (auto* b :
             {benchmark::RegisterBenchmark("Seek/av_seek_frame+decode", avSeekAndDecode),
              benchmark::RegisterBenchmark("Seek/player-to-painted", playerSeekToPainted)})
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();

        std::printf("\nSeeking a %dx%d recording in the page cache (medians of this run):\n", width,
                    height);
        met &= reporter.printRatio("seek to a painted frame / av_seek_frame + decode",
                                   "Seek/player-to-painted", "Seek/av_seek_frame+decode", 1.3);

        std::printf("\nScrubbing: a seek every 16 ms, the pointer to and fro twice:\n");
        met &= reportScrub("in the page cache:", scrub(false));
        met &= reportScrub("evicted from it:", scrub(true));
    }

    met &= reportPlay(playRounds(rounds), rounds);
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
