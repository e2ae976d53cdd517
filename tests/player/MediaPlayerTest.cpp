#include "player/media/MediaPlayer.h"

#include "Recordings.h"
#include "library/avi/AviLayout.h"
#include "library/avi/FfmpegTools.h"
#include "player/media/FrameTiming.h"
#include "player/media/MediaError.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtEndian>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <sys/uio.h>
#include <unistd.h>

using Recordings::Shape;

namespace {

struct TimingCase {
    int num;
    int den;
    int frames;
    qint64 length;
};

// Drops the file's pages from the page cache, as after a reboot; false when they stay, as a
// file system in memory keeps them.
bool evict(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    char byte = 0;
    iovec one{&byte, 1};
    const bool gone = ::preadv2(fd, &one, 1, QFileInfo(file).size() / 2, RWF_NOWAIT) < 0;
    ::close(fd);
    return gone;
}

// FFmpeg's moving test picture at 10 frames a second, frames of it, written to file with options.
ToolResult writeTestClip(const QString& file, QSize size, int frames, const QStringList& options) {
    return runTool(
        "ffmpeg",
        QStringList{
            "-nostdin", "-v", "error", "-f", "lavfi", "-i",
            QStringLiteral("testsrc2=size=%1x%2:rate=10").arg(size.width()).arg(size.height()),
            "-frames:v", QString::number(frames)} +
            options + QStringList{"-y", file});
}

// The largest difference of a channel between shown and frame k of FFmpeg's top-down rgb24
// frames of the same size.
int worstDifference(const QImage& shown, const QByteArray& rgb24, int k) {
    const int width = shown.width();
    const qsizetype frameBytes = qsizetype(width) * shown.height() * 3;
    if (rgb24.size() < (k + 1) * frameBytes)
        return 256;
    int worst = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = shown.pixel(x, y);
            const char* e = rgb24.constData() + k * frameBytes + (qsizetype(y) * width + x) * 3;
            worst = std::max({worst, std::abs(qRed(p) - uchar(e[0])),
                              std::abs(qGreen(p) - uchar(e[1])), std::abs(qBlue(p) - uchar(e[2]))});
        }
    return worst;
}

} // namespace

TEST(FrameTiming, EveryFrameIsOnShowFromItsStartUntilTheNextOne) {
    const TimingCase cases[] = {{30, 1, 100, 3333}, {15, 1, 300, 20000}, {30000, 1001, 90, 3003}};
    for (const TimingCase& c : cases) {
        const FrameTiming timing(c.num, c.den, c.frames);
        SCOPED_TRACE(testing::Message() << c.num << "/" << c.den);
        EXPECT_EQ(timing.lengthMs(), c.length);
        for (int k = 0; k < c.frames; ++k) {
            ASSERT_EQ(timing.frameAt(timing.startOf(k)), k);
            if (k > 0) {
                ASSERT_EQ(timing.frameAt(timing.startOf(k) - 1), k - 1);
            }
            ASSERT_EQ(timing.frameAt(timing.startOf(k)),
                      timing.startOf(k) * c.num / (1000 * c.den));
        }
        EXPECT_EQ(timing.frameAt(timing.lengthMs()), c.frames - 1);
        EXPECT_EQ(timing.frameAt(timing.lengthMs() * 5), c.frames - 1);
        EXPECT_EQ(timing.frameAt(-40), 0);
    }
    EXPECT_EQ(FrameTiming(30, 1, 0).frameAt(10), -1);
}

TEST(FrameTiming, TermsOfFullRangeKeepExactTimes) {
    // A frame just over a second long, its rate's terms as large as a header can make them.
    const FrameTiming timing(2147483646, 2147483647, 5000);
    EXPECT_EQ(timing.lengthMs(), 5000000);
    EXPECT_EQ(timing.startMicros(4999), 4999000002);
    EXPECT_EQ(timing.startOf(4999), 4999001);
    EXPECT_EQ(timing.frameAt(4999001), 4999);
    EXPECT_EQ(timing.frameAt(4999000), 4998);
    EXPECT_EQ(timing.frameAt(std::numeric_limits<qint64>::max()), 4999);
}

class MediaPlayerTest : public ::testing::Test {
protected:
    static constexpr Shape vga{640, 480, 30, 60};
    static constexpr Shape sxga{1280, 1024, 15, 20};

    QString path(const QString& name) const { return dir_.filePath(name); }

    void SetUp() override {
        display.resize(580, 435);
        display.show();
    }

    // Moves to ms and waits for the frame there; checks it is the frame written there.
    void expectSeekShows(qint64 ms, Shape shape) {
        player.setPosition(ms);
        ASSERT_TRUE(Recordings::waitUntilShown(player)) << "at " << ms << " ms";
        const int expected = int(std::min<qint64>(ms * shape.rate / 1000, shape.frames - 1));
        ASSERT_EQ(player.shownFrame(), expected) << "at " << ms << " ms";
        ASSERT_TRUE(player.shownPicture() ==
                    Recordings::frame(shape, expected, player.displayRect().size()))
            << "the pixels of frame " << expected;
    }

    QTemporaryDir dir_;
    QWidget display;
    MediaPlayer player;
};

TEST_F(MediaPlayerTest, OpensWithTheSizeRateAndLengthOfTheRecording) {
    for (const Shape& shape : {vga, sxga}) {
        player.open(Recordings::shared(shape), &display);
        EXPECT_EQ(player.videoSize(), QSize(shape.width, shape.height));
        EXPECT_EQ(player.timing().rateNum(), shape.rate);
        EXPECT_EQ(player.timing().frameCount(), shape.frames);
        EXPECT_EQ(player.length(), qint64(shape.frames) * 1000 / shape.rate);
        EXPECT_EQ(player.mode(), MediaMode::Stopped);
        EXPECT_EQ(player.position(), 0);
        ASSERT_TRUE(Recordings::waitUntilShown(player));
        EXPECT_EQ(player.shownFrame(), 0);
    }
}

TEST_F(MediaPlayerTest, RandomSeeksShowExactlyTheFrameOfThePosition) {
    std::mt19937 random(1213);
    for (const Shape& shape : {vga, sxga}) {
        SCOPED_TRACE(shape.width);
        player.open(Recordings::shared(shape), &display);
        std::uniform_int_distribution<qint64> anywhere(0, player.length());
        for (int i = 0; i < 100; ++i)
            expectSeekShows(anywhere(random), shape);
        // The first and last millisecond of a frame, and the ends.
        for (qint64 ms : {qint64(0), qint64(33), qint64(34), qint64(1000), player.length()})
            expectSeekShows(ms, shape);
    }
}

TEST_F(MediaPlayerTest, RowsPaddedToWholeWordsAreReadExactly) {
    // 24-bit rows of these widths end in one, two and three bytes of padding.
    for (const Shape shape : {Shape{321, 241, 10, 8}, Shape{322, 7, 10, 8}, Shape{1, 3, 10, 4}}) {
        SCOPED_TRACE(shape.width);
        player.open(Recordings::shared(shape), &display);
        for (int k : {5, 0, shape.frames - 1, 2, 3})
            expectSeekShows(FrameTiming(shape.rate, 1, shape.frames).startOf(k), shape);
    }
}

TEST_F(MediaPlayerTest, FramesThatFfmpegDecodesAreShownExactlyToo) {
    // Top-down 24-bit BGR and RGB in NUT: not rows read straight from an AVI file.
    const Shape shape{320, 240, 10, 8};
    for (const char* format : {"bgr24", "rgb24"}) {
        SCOPED_TRACE(format);
        const QString copy = path(QStringLiteral("%1.nut").arg(format));
        const ToolResult made =
            runTool("ffmpeg", {"-nostdin", "-v", "error", "-i", Recordings::shared(shape), "-c:v",
                               "rawvideo", "-pix_fmt", format, copy});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        player.open(copy, &display);
        for (int k : {3, 0, 6, 4})
            expectSeekShows(player.timing().startOf(k), shape);
    }
}

TEST_F(MediaPlayerTest, TheDisplayShowsTheFrameScaledIntoItsRectangle) {
    player.open(Recordings::shared(sxga), &display);
    for (const QRect& rect : {QRect(18, 0, 543, 435), QRect(100, 50, 290, 232)}) {
        player.setDisplayRect(rect);
        expectSeekShows(player.timing().startOf(7), sxga);
        auto* surface = display.findChild<QWidget*>();
        ASSERT_TRUE(surface);
        const QImage shown = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), rect.size());
        const QImage frame = Recordings::frame(sxga, 7);
        for (int y = 0; y < rect.height(); y += 17)
            for (int x = 0; x < rect.width(); x += 13)
                ASSERT_EQ(shown.pixel(x, y),
                          frame.pixel(int((2 * x + 1) * 1280 / (2 * rect.width())),
                                      int((2 * y + 1) * 1024 / (2 * rect.height()))))
                    << "at " << x << "," << y << " in " << rect.width();
    }
}

// A frame drawn at another size than its own is made only at that size, straight from the
// rows written: when played, and when sought to.
TEST_F(MediaPlayerTest, FramesAreDrawnFromThePixelsWrittenAtAnyScale) {
    struct ScaleCase {
        Shape shape;
        QSize drawn;
    };
    const Shape small{322, 241, 30, 12}; // rows padded to whole words
    for (const ScaleCase& c : {ScaleCase{sxga, {543, 435}}, ScaleCase{sxga, {40, 30}},
                               ScaleCase{small, {580, 435}}, ScaleCase{small, {97, 61}}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2 drawn at %3x%4")
                         .arg(c.shape.width)
                         .arg(c.shape.height)
                         .arg(c.drawn.width())
                         .arg(c.drawn.height())
                         .toStdString());
        player.open(Recordings::shared(c.shape), &display);
        player.setDisplayRect(QRect(QPoint(3, 2), c.drawn));
        for (int k : {c.shape.frames - 1, 0, c.shape.frames / 2})
            expectSeekShows(player.timing().startOf(k), c.shape);

        auto* surface = display.findChild<QWidget*>();
        ASSERT_TRUE(surface);
        QList<int> checked;
        int wrongFrames = 0;
        // Looked at once the frame is on the screen, from the event loop.
        QObject::connect(&player, &MediaPlayer::framePainted, surface, [&] {
            QMetaObject::invokeMethod(
                surface,
                [&] {
                    const QImage shown =
                        surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    const int k = player.shownFrame();
                    checked << k;
                    wrongFrames += shown == Recordings::frame(c.shape, k, c.drawn) ? 0 : 1;
                },
                Qt::QueuedConnection);
        });
        QSignalSpy reports(&player, &MediaPlayer::notify);
        player.seekToStart();
        player.play();
        ASSERT_TRUE(reports.wait(10000));
        QTest::qWait(20);
        QObject::disconnect(&player, &MediaPlayer::framePainted, surface, nullptr);
        EXPECT_GE(checked.size(), c.shape.frames / 2);
        EXPECT_EQ(wrongFrames, 0) << "of " << checked.size() << " frames";
    }
}

TEST_F(MediaPlayerTest, SeeksFasterThanTheDiskServesOnlyTheNewest) {
    player.open(Recordings::shared(sxga), &display);
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    const qint64 publishedBefore = player.statistics().published;
    for (int i = 0; i < 50; ++i)
        player.setPosition(player.length() * (i % 7) / 7);
    player.setPosition(700);
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), 10);
    EXPECT_TRUE(player.shownPicture() == Recordings::frame(sxga, 10));
    EXPECT_LT(player.statistics().published - publishedBefore, 51) << "superseded seeks served";
}

TEST_F(MediaPlayerTest, SeeksInThePageCacheAreServedAtOnceAndOthersByTheMediaThread) {
    const QString file = Recordings::shared(sxga);
    player.open(file, &display);
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    const qint64 atOnceBefore = player.statistics().atOnce;
    for (int k : {7, 2, 19, 11, 0})
        expectSeekShows(player.timing().startOf(k), sxga);
    EXPECT_GT(player.statistics().atOnce, atOnceBefore) << "no seek served on the player's thread";
    for (int k : {13, 4, 17}) {
        const bool evicted = evict(file);
        const qint64 atOnce = player.statistics().atOnce;
        expectSeekShows(player.timing().startOf(k), sxga);
        if (evicted) {
            EXPECT_EQ(player.statistics().atOnce, atOnce)
                << "frame " << k << " was read from the disk on the player's thread";
        }
    }
}

TEST_F(MediaPlayerTest, StepsJumpsAndStopMoveThePositionAndShowItsFrame) {
    player.open(Recordings::shared(vga), &display);
    player.setStepSize(500);
    player.stepForward();
    player.stepForward();
    EXPECT_EQ(player.position(), 1000);
    player.stepBack();
    EXPECT_EQ(player.position(), 500);
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), 15);
    player.seekToEnd();
    EXPECT_EQ(player.position(), player.length());
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), vga.frames - 1);
    player.stepForward();
    EXPECT_EQ(player.position(), player.length()) << "the end holds";
    player.stop();
    EXPECT_EQ(player.position(), 0);
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), 0);
    player.seekToEnd();
    player.seekToStart();
    player.stepBack();
    EXPECT_EQ(player.position(), 0) << "the start holds";
}

TEST_F(MediaPlayerTest, PlaysToTheEndInOrderAndReportsOnce) {
    const Shape shape{320, 240, 30, 20};
    ASSERT_TRUE(Recordings::write(path("short.avi"), shape));
    player.open(path("short.avi"), &display);
    QList<int> painted;
    QObject::connect(&player, &MediaPlayer::framePainted, [&](int frame) { painted << frame; });
    QSignalSpy reports(&player, &MediaPlayer::notify);
    player.play();
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    ASSERT_TRUE(reports.wait(5000));
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
    EXPECT_EQ(player.position(), player.length());
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), shape.frames - 1);
    EXPECT_TRUE(std::is_sorted(painted.begin(), painted.end()));
    QTest::qWait(50);
    EXPECT_EQ(reports.count(), 1);

    // From the very end, play starts again at the beginning.
    painted.clear();
    player.play();
    EXPECT_LT(player.position(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.isEmpty(); }, 5000));
    EXPECT_EQ(painted.first(), 0);
}

TEST_F(MediaPlayerTest, PauseAndStopInterruptPlaybackWithAReport) {
    player.open(Recordings::shared(vga), &display);
    QSignalSpy reports(&player, &MediaPlayer::notify);
    player.play();
    QTest::qWait(150);
    player.pause();
    EXPECT_EQ(player.mode(), MediaMode::Paused);
    const qint64 paused = player.position();
    EXPECT_GT(paused, 0);
    ASSERT_TRUE(reports.wait(2000));
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), player.timing().frameAt(paused))
        << "the paused position's frame";
    QTest::qWait(100);
    EXPECT_EQ(player.position(), paused);

    // A seek while playing plays on from there; stop reports only when asked to.
    player.play();
    player.setPosition(1000);
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    EXPECT_GE(player.position(), 1000);
    player.stop();
    ASSERT_TRUE(reports.wait(2000));
    EXPECT_EQ(reports.count(), 2);
    player.setNotify(true);
    player.stop();
    ASSERT_TRUE(reports.wait(2000));
    EXPECT_EQ(reports.count(), 3);
    player.stop();
    QTest::qWait(50);
    EXPECT_EQ(reports.count(), 3);
}

TEST_F(MediaPlayerTest, FilesThatCannotBePlayedSayWhy) {
    QFile text(path("notes.avi"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are notes, not a video\n");
    text.close();
    QFile empty(path("empty.avi"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A header that claims a picture of 16000 × 16000, which every frame would be held at.
    ASSERT_TRUE(Recordings::write(path("huge.avi"), {32, 24, 30, 4}));
    QFile huge(path("huge.avi"));
    ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
    const qsizetype strf = huge.read(4096).indexOf("strf");
    ASSERT_GT(strf, 0);
    uchar size[8];
    qToLittleEndian<quint32>(16000, size);
    qToLittleEndian<quint32>(16000, size + 4);
    ASSERT_TRUE(huge.seek(strf + 12) && huge.write(reinterpret_cast<char*>(size), 8) == 8);
    huge.close();
    const std::pair<const char*, const char*> cases[] = {
        {"notes.avi", "Invalid data found when processing input"},
        {"empty.avi", "Invalid data found when processing input"},
        {"missing.avi", "No such file or directory"},
        {"huge.avi", "its picture is too large (16000 × 16000)"},
    };
    for (const auto& [name, reason] : cases) {
        try {
            player.open(path(name), &display);
            ADD_FAILURE() << name << " opened";
        } catch (const MediaError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Cannot play \"%1\": %2.").arg(name, reason));
        }
        EXPECT_FALSE(player.isOpen());
    }
}

TEST_F(MediaPlayerTest, CommandsWithoutAFileFailAndQueriesAnswerNothing) {
    EXPECT_EQ(player.mode(), MediaMode::NotReady);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.length(), 0);
    EXPECT_TRUE(player.displayRect().isNull());
    const std::function<void()> commands[] = {
        [&] { player.play(); },
        [&] { player.pause(); },
        [&] { player.stop(); },
        [&] { player.stepForward(); },
        [&] { player.stepBack(); },
        [&] { player.seekToStart(); },
        [&] { player.seekToEnd(); },
        [&] { player.setPosition(10); },
        [&] { player.setDisplayRect(QRect(0, 0, 5, 5)); },
    };
    for (const auto& command : commands)
        EXPECT_THROW(command(), MediaError);
    player.close();
}

TEST_F(MediaPlayerTest, TheDestinationRectangleSizesThePicture) {
    player.open(Recordings::shared(sxga), &display);
    EXPECT_EQ(player.displayRect(), QRect(0, 0, 1280, 1024)) << "natural size at the top left";
    player.setDisplayRect(QRect(18, 0, 543, 435));
    EXPECT_EQ(player.displayRect(), QRect(18, 0, 543, 435));
    player.setDisplayRect(QRect(0, 0, 0, 0));
    EXPECT_EQ(player.displayRect(), QRect(0, 0, 1280, 1024));

    // Stopped on a frame made at one size, the player makes it again at the next.
    player.setDisplayRect(QRect(18, 0, 543, 435));
    expectSeekShows(player.timing().startOf(5), sxga);
    player.setDisplayRect(QRect(100, 50, 290, 232));
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_TRUE(player.shownPicture() == Recordings::frame(sxga, 5, QSize(290, 232)));
}

// Videos of other cameras: Motion JPEG, its chroma halved across or both ways, at widths that
// are no multiple of 16 pixels. Every pixel of every row is converted, as FFmpeg converts it.
TEST_F(MediaPlayerTest, MotionJpegOfAnyWidthIsShownWhole) {
    const std::tuple<int, int, const char*> cases[] = {
        {100, 60, "yuvj420p"}, {54, 30, "yuvj422p"}, {18, 10, "yuvj420p"}};
    for (const auto& [width, height, chroma] : cases) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " " << chroma);
        const QString file = path(QStringLiteral("mjpeg-%1x%2.avi").arg(width).arg(height));
        const ToolResult made =
            writeTestClip(file, {width, height}, 3, {"-c:v", "mjpeg", "-pix_fmt", chroma});
        ASSERT_EQ(made.exitCode, 0) << made.err.constData();
        const QByteArray expected = decodeRgb24(file).out;
        const qsizetype frameBytes = qsizetype(width) * height * 3;
        ASSERT_EQ(expected.size(), 3 * frameBytes);
        player.open(file, &display);
        for (int k : {0, 2, 1}) {
            player.setPosition(player.timing().startOf(k));
            ASSERT_TRUE(Recordings::waitUntilShown(player));
            ASSERT_EQ(player.shownFrame(), k);
            ASSERT_EQ(player.shownPicture().size(), QSize(width, height));
            EXPECT_LE(worstDifference(player.shownPicture(), expected, k), 4) << "frame " << k;
        }
        player.close();
    }
}

// An 8-bit picture's colours come from the table in the stream's header. FFmpeg hands the table
// on with the first packet it reads, so a frame sought to, the first one too, must still get it.
TEST_F(MediaPlayerTest, AnAviOfEightBitColoursShowsItsOwnColoursAfterEverySeek) {
    const QString file = path(QStringLiteral("palette.avi"));
    const ToolResult made =
        writeTestClip(file, {64, 48}, 8, {"-c:v", "rawvideo", "-pix_fmt", "pal8"});
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();
    const QByteArray expected = decodeRgb24(file).out;
    player.open(file, &display);
    for (int k : {0, 5, 2, 7, 6}) {
        player.setPosition(player.timing().startOf(k));
        ASSERT_TRUE(Recordings::waitUntilShown(player));
        ASSERT_EQ(player.shownFrame(), k);
        EXPECT_EQ(worstDifference(player.shownPicture(), expected, k), 0) << "frame " << k;
    }
}

// AVI stores no presentation times. Where a codec reorders its pictures (B-frames), frame k is
// the k-th picture the decoder gives, as FFmpeg's own tool gives them one after the other, also
// a frame shown before a key frame but stored after it.
TEST_F(MediaPlayerTest, PicturesTheDecoderReordersAreShownInTheirOwnPlaces) {
    const int width = 64, height = 48, frames = 30;
    const std::pair<const char*, QStringList> cases[] = {
        {"MPEG-4", {"-c:v", "mpeg4", "-g", "10", "-bf", "2"}},
        {"H.264", {"-c:v", "libx264", "-g", "10", "-bf", "2", "-pix_fmt", "yuv420p"}},
    };
    for (const auto& [name, codec] : cases) {
        SCOPED_TRACE(name);
        const QString file = path(QStringLiteral("reordered.avi"));
        const ToolResult made = writeTestClip(file, {width, height}, frames, codec);
        ASSERT_EQ(made.exitCode, 0) << made.err.constData();
        const QByteArray expected = decodeRgb24(file).out;
        player.open(file, &display);
        ASSERT_EQ(player.timing().frameCount(), frames);
        std::vector<int> order(frames);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(1213));
        for (int k : order) {
            player.setPosition(player.timing().startOf(k));
            ASSERT_TRUE(Recordings::waitUntilShown(player)) << "frame " << k;
            ASSERT_EQ(player.shownFrame(), k);
            ASSERT_LE(worstDifference(player.shownPicture(), expected, k), 4) << "frame " << k;
        }
        player.close();
    }
}

// A recorder that drops a frame writes an empty chunk in its place, and the picture before it
// stays on the screen for that frame's time. FFmpeg's fps filter, which repeats the last
// picture into each empty slot, is the judge: 3 of every 10 frames are dropped, in runs.
TEST_F(MediaPlayerTest, AFrameWrittenAsAnEmptyChunkShowsThePictureBeforeIt) {
    const int width = 64, height = 48, frames = 30;
    const std::tuple<const char*, QStringList, qint64, int> cases[] = {
        {"rows read from the file", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, 0, 0},
        {"frames FFmpeg decodes", {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-q:v", "2"}, 0, 4},
        // Only every eighth frame decodes on its own; the others follow from the ones before.
        {"frames decoded on from a key frame", {"-c:v", "mpeg4", "-g", "8", "-bf", "0"}, 0, 4},
        // Cut before its index: the frames are found in the file's chunks.
        {"index rebuilt", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, 100000, 0},
    };
    for (const auto& [name, codec, cutAt, tolerance] : cases) {
        SCOPED_TRACE(name);
        const QString file = path(QStringLiteral("dropped.avi"));
        const ToolResult made = writeTestClip(
            file, {width, height}, frames,
            QStringList{"-vf", "select='not(between(mod(n,10),4,6))'", "-fps_mode", "passthrough"} +
                codec);
        ASSERT_EQ(made.exitCode, 0) << made.err.constData();
        const QByteArray expected = decodeRgb24(file, {}, {"-vf", "fps=10"}).out;
        const qsizetype frameBytes = qsizetype(width) * height * 3;
        if (cutAt > 0) {
            ASSERT_LT(cutAt, QFileInfo(file).size() / 2);
            ASSERT_TRUE(QFile::resize(file, cutAt));
        }
        player.open(file, &display);
        const int playable = player.timing().frameCount();
        ASSERT_GE(playable, cutAt > 0 ? 12 : frames - 3);
        ASSERT_GE(expected.size(), playable * frameBytes);
        for (int k = 0; k < playable; ++k) {
            player.setPosition(player.timing().startOf(k));
            ASSERT_TRUE(Recordings::waitUntilShown(player));
            ASSERT_EQ(player.shownFrame(), k);
            ASSERT_LE(worstDifference(player.shownPicture(), expected, k), tolerance)
                << "frame " << k;
        }
        player.close();
    }
}

// Recordings that end short of what a reader may expect: only the frames that lie whole in the
// file are played, each where it was written.
struct DamageCase {
    const char* name;
    qint64 segmentBytes;
    int frames;
    // The frame cut in two by shortening a closed file, or -1 for a recorder killed at the end.
    int cutInFrame;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedRecording : public MediaPlayerTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRecording, PlaysEveryFrameThatLiesWholeInTheFile) {
    const DamageCase c = GetParam();
    const Shape written{320, 240, 30, c.frames};
    const QString file = path(QStringLiteral("%1.avi").arg(c.name));
    int expected = c.frames;
    if (c.cutInFrame < 0) {
        ASSERT_TRUE(Recordings::writeKilled(file, written, c.segmentBytes));
    } else {
        ASSERT_TRUE(Recordings::write(file, written, c.segmentBytes));
        const AviLayout layout = readAviLayout(file);
        qint64 cutAt = -1;
        int frame = 0;
        for (const AviSegmentLayout& segment : layout.segments)
            for (qint64 pos : segment.framePos)
                if (frame++ == c.cutInFrame)
                    cutAt = pos + 1000;
        ASSERT_GT(cutAt, 0);
        ASSERT_TRUE(QFile::resize(file, cutAt));
        expected = c.cutInFrame;
    }
    const Shape playable{written.width, written.height, written.rate, expected};
    player.open(file, &display);
    EXPECT_EQ(player.timing().frameCount(), expected);
    EXPECT_EQ(player.length(), qint64(expected) * 1000 / written.rate);
    for (int k : {expected - 1, expected / 2, 1, expected - 2})
        expectSeekShows(player.timing().startOf(k), playable);
    QFile::remove(file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecording,
    testing::Values(DamageCase{"KilledInTheFirstSegment", AviMuxer::defaultSegmentBytes, 40, -1},
                    DamageCase{"KilledInTheThirdSegment", 2000000, 40, -1},
                    DamageCase{"CutInTheFirstSegment", AviMuxer::defaultSegmentBytes, 40, 27},
                    DamageCase{"CutInTheThirdSegment", 2000000, 40, 31}),
    [](const auto& info) { return std::string(info.param.name); });

// A standard index whose base offset lost its top bit points every frame before the file's
// start; the frames are found in the file's chunks instead.
TEST_F(MediaPlayerTest, AnIndexThatPointsOutsideTheFileIsRebuiltFromTheChunks) {
    const Shape shape{32, 24, 30, 8};
    ASSERT_TRUE(Recordings::write(path("index.avi"), shape));
    const AviLayout layout = readAviLayout(path("index.avi"));
    ASSERT_EQ(layout.segments.size(), 1);
    QFile f(path("index.avi"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(layout.segments[0].ix00Pos + 8 + 12 + 7));
    ASSERT_EQ(f.write("\x80", 1), 1);
    f.close();
    player.open(path("index.avi"), &display);
    EXPECT_EQ(player.timing().frameCount(), shape.frames);
    for (int k : {0, shape.frames - 1, 3})
        expectSeekShows(player.timing().startOf(k), shape);
}

// Stream headers of other writers, or damaged: the scale, rate and start of the strh. A stream
// that starts late plays from its first frame; one that would last longer than the window's
// track bar reaches is refused. At two billion frames a second every frame is on show at 0 ms.
struct HeaderCase {
    const char* name;
    quint32 scale;
    quint32 rate;
    quint32 start;
    qint64 length;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStreamHeader : public MediaPlayerTest, public testing::WithParamInterface<HeaderCase> {
protected:
    static bool rewriteStreamHeader(const QString& file, const HeaderCase& c) {
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite))
            return false;
        const qsizetype strh = f.read(4096).indexOf("strh");
        if (strh < 0)
            return false;
        uchar fields[12];
        qToLittleEndian(c.scale, fields);
        qToLittleEndian(c.rate, fields + 4);
        qToLittleEndian(c.start, fields + 8);
        return f.seek(strh + 8 + 20) && f.write(reinterpret_cast<char*>(fields), 12) == 12;
    }
};

TEST_P(DamagedStreamHeader, PlaysFromTheFirstFrameOrSaysWhyNot) {
    const HeaderCase c = GetParam();
    const Shape shape{32, 24, 30, 8};
    const QString name = QStringLiteral("%1.avi").arg(c.name);
    ASSERT_TRUE(Recordings::write(path(name), shape));
    ASSERT_TRUE(rewriteStreamHeader(path(name), c));
    if (c.length < 0) {
        try {
            player.open(path(name), &display);
            ADD_FAILURE() << "opened";
        } catch (const MediaError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Cannot play \"%1\": it lasts more than 24 days.").arg(name));
        }
        return;
    }
    player.open(path(name), &display);
    EXPECT_EQ(player.timing().frameCount(), shape.frames);
    EXPECT_EQ(player.length(), c.length);
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), 0);
    EXPECT_TRUE(player.shownPicture() == Recordings::frame(shape, 0));
    player.seekToEnd();
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    const int last = player.timing().frameAt(c.length);
    EXPECT_EQ(player.shownFrame(), last);
    EXPECT_TRUE(player.shownPicture() == Recordings::frame(shape, last));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStreamHeader,
    testing::Values(HeaderCase{"StartsLate", 1, 30, 100, 266},
                    HeaderCase{"StartsAtTheLastTimestamps", 1, 0x7fffffff, 0x7ffffff8, 0},
                    HeaderCase{"LastsTwentyFourDays", 259200, 1, 0, 2073600000},
                    HeaderCase{"LastsCenturies", 0x7fffffff, 1, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });
