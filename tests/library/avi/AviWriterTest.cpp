#include "library/avi/AviWriter.h"

#include "AviLayout.h"
#include "AviTestFrames.h"
#include "FfmpegTools.h"
#include "library/avi/DibFrameConverter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 smallSegment = 256 * 1024;

QByteArray rate(int framesPerSecond) {
    return QByteArray::number(framesPerSecond) + "/1";
}

// Compares decoded rgb24 frames with the pictures that were recorded, naming the first that
// differs.
void expectFrames(const QByteArray& decoded, const QList<QImage>& expected) {
    ASSERT_FALSE(expected.isEmpty());
    const qsizetype frameBytes = expected.first().width() * expected.first().height() * 3;
    ASSERT_EQ(decoded.size(), frameBytes * expected.size());
    for (int i = 0; i < expected.size(); ++i)
        ASSERT_TRUE(decoded.mid(i * frameBytes, frameBytes) == aviRgb24(expected[i]))
            << "frame " << i << " differs";
}

QList<QImage> patternFrames(int width, int height, int count, int first = 0) {
    QList<QImage> frames;
    for (int i = first; i < first + count; ++i)
        frames.append(aviPatternFrame(width, height, i));
    return frames;
}

// FFmpeg reads the file as uncompressed BGR of this size and rate, with these frames in order.
void expectFfmpegReads(const QString& path, int rateValue, const QList<QImage>& frames) {
    const QMap<QString, QString> info = probeVideo(path);
    ASSERT_FALSE(info.isEmpty()) << "ffprobe cannot read " << path.toStdString();
    EXPECT_EQ(info["codec_name"], "rawvideo");
    EXPECT_EQ(info["pix_fmt"], "bgr24");
    EXPECT_EQ(info["width"].toInt(), frames.first().width());
    EXPECT_EQ(info["height"].toInt(), frames.first().height());
    EXPECT_EQ(info["r_frame_rate"], rate(rateValue));
    EXPECT_EQ(info["nb_read_packets"].toInt(), frames.size());
    const ToolResult decoded = decodeRgb24(path);
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err.toStdString();
    expectFrames(decoded.out, frames);
}

// The headers, segments and indexes of a finished file agree with each other and with the
// frames in it.
void expectFinishedLayout(const AviLayout& layout, int width, int height, int rateValue,
                          int frames) {
    ASSERT_TRUE(layout.tiles) << layout.error.toStdString();
    ASSERT_FALSE(layout.segments.isEmpty());
    EXPECT_EQ(layout.totalFrames(), frames);
    EXPECT_EQ(layout.fccType, "vids");
    EXPECT_EQ(layout.handler, "DIB ");
    EXPECT_EQ(layout.scale, 1u);
    EXPECT_EQ(layout.rate, quint32(rateValue));
    EXPECT_EQ(layout.biSize, 40u);
    EXPECT_EQ(layout.biWidth, width);
    EXPECT_EQ(layout.biHeight, height); // positive: bottom-up rows
    EXPECT_EQ(layout.bitCount, 24);
    EXPECT_EQ(layout.compression, 0u);
    EXPECT_EQ(layout.sizeImage, quint32(DibFrameConverter::strideFor(width) * height));
    EXPECT_EQ(layout.avihWidth, quint32(width));
    EXPECT_EQ(layout.avihHeight, quint32(height));
    EXPECT_TRUE(layout.avihFlags & 0x10) << "AVIF_HASINDEX";
    EXPECT_EQ(layout.avihFrames, quint32(layout.segments.first().framePos.size()));
    EXPECT_EQ(layout.strhLength, quint32(frames));
    EXPECT_EQ(layout.dmlhFrames, quint32(frames));
    EXPECT_TRUE(layout.superIndexMatchesSegments());
    for (int i = 0; i < layout.segments.size(); ++i) {
        const AviSegmentLayout& segment = layout.segments[i];
        EXPECT_TRUE(segment.ix00Matches) << "segment " << i;
        for (quint32 bytes : segment.frameBytes)
            ASSERT_EQ(bytes, layout.sizeImage);
        if (i == 0)
            EXPECT_TRUE(segment.idx1Matches);
        else
            EXPECT_EQ(segment.idx1Entries, -1) << "idx1 belongs to the first segment only";
    }
}

void record(AviWriter& writer, const QList<QImage>& frames) {
    PacedFeed feed(writer);
    for (const QImage& frame : frames)
        feed.write(frame);
    feed.drain();
}

struct ChildRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    qint64 written = -1;
    qint64 dropped = -1;
};

ChildRun runChild(const QString& path, int width, int height, int frames, qint64 segmentBytes,
                  const QString& mode, qint64 fileSizeLimit = 0) {
    QStringList arguments{path, QString::number(width),  QString::number(height),
                          "30", QString::number(frames), QString::number(segmentBytes),
                          mode};
    if (fileSizeLimit > 0)
        arguments << QString::number(fileSizeLimit);
    QProcess process;
    process.start(AVI_RECORD_CHILD, arguments);
    process.waitForFinished(-1);
    ChildRun run;
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    const QList<QByteArray> counts = process.readAllStandardOutput().trimmed().split(' ');
    if (counts.size() == 2) {
        run.written = counts[0].toLongLong();
        run.dropped = counts[1].toLongLong();
    }
    return run;
}

} // namespace

struct RecordingCase {
    int width;
    int height;
    int rate;
    int frames;
};

class AviWriterRecording : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(AviWriterRecording, FfmpegReadsTheFramesAndTheHeadersDescribeThem) {
    const RecordingCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("video.avi");
    const QList<QImage> frames = patternFrames(c.width, c.height, c.frames);

    AviWriter writer;
    ASSERT_TRUE(writer.open(path, c.width, c.height, c.rate));
    record(writer, frames);
    writer.close();
    EXPECT_EQ(writer.framesWritten(), c.frames);
    EXPECT_EQ(writer.framesDropped(), 0);

    expectFfmpegReads(path, c.rate, frames);
    expectFinishedLayout(readAviLayout(path), c.width, c.height, c.rate, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AviWriterRecording,
                         ::testing::Values(RecordingCase{640, 480, 30, 3},
                                           RecordingCase{64, 48, 15, 6},
                                           // rows of 99 bytes padded to 100
                                           RecordingCase{33, 17, 30, 5},
                                           RecordingCase{1, 1, 15, 3}),
                         [](const auto& info) {
                             const RecordingCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) +
                                    "at" + std::to_string(c.rate);
                         });

TEST(AviWriter, OpenDmlSegmentsAreReadInOrderAndByIndex) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.avi");
    constexpr int width = 64, height = 48, count = 100;
    const QList<QImage> frames = patternFrames(width, height, count);

    AviWriter writer({.segmentBytes = smallSegment});
    ASSERT_TRUE(writer.open(path, width, height, 30));
    record(writer, frames);
    writer.close();

    const AviLayout layout = readAviLayout(path);
    expectFinishedLayout(layout, width, height, 30, count);
    ASSERT_GE(layout.segments.size(), 3);
    for (const AviSegmentLayout& segment : layout.segments)
        EXPECT_LE(segment.bytes, smallSegment);
    expectFfmpegReads(path, 30, frames);
    EXPECT_EQ(gstreamerFrames(path), count);

    // Seeks land through the indexes: the OpenDML ones, and idx1 when FFmpeg is told to ignore
    // them (it then reads on past the first segment in order).
    const int secondSegment = layout.segments[0].framePos.size() + 1;
    struct Seek {
        QStringList options;
        int frame;
    };
    const QList<Seek> seeks{{{}, secondSegment},
                            {{}, count - 1},
                            {{"-use_odml", "0"}, secondSegment - 2},
                            {{"-use_odml", "0"}, 0}};
    for (const Seek& seek : seeks) {
        const QString at = QString::number((seek.frame + 0.25) / 30.0, 'f', 4);
        const ToolResult one = decodeRgb24(
            path, seek.options + QStringList{"-noaccurate_seek", "-ss", at}, {"-frames:v", "1"});
        ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
        SCOPED_TRACE("seek to frame " + std::to_string(seek.frame));
        expectFrames(one.out, {frames[seek.frame]});
    }
    const ToolResult inOrder = decodeRgb24(path, {"-use_odml", "0"});
    ASSERT_EQ(inOrder.exitCode, 0) << inOrder.err.toStdString();
    expectFrames(inOrder.out, frames);
}

struct KillCase {
    const char* name;
    qint64 segmentBytes;
    int frames;
};

class AviWriterKilled : public ::testing::TestWithParam<KillCase> {};

TEST_P(AviWriterKilled, EveryCompleteFrameStaysReadable) {
    const KillCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("killed.avi");
    constexpr int width = 64, height = 48;
    const ChildRun run = runChild(path, width, height, c.frames, c.segmentBytes, "kill");
    ASSERT_EQ(run.status, QProcess::CrashExit)
        << "the recorder was to be killed, exit " << run.exitCode;
    const QList<QImage> frames = patternFrames(width, height, c.frames);

    // Without indexes, the sizes written after each frame still make a well-formed file.
    const AviLayout layout = readAviLayout(path);
    EXPECT_TRUE(layout.tiles) << layout.error.toStdString();
    EXPECT_EQ(layout.totalFrames(), c.frames);
    EXPECT_EQ(layout.dmlhFrames, quint32(c.frames));
    EXPECT_EQ(layout.strhLength, quint32(c.frames));
    expectFfmpegReads(path, 30, frames);
    // Readers that follow the indexes find every frame but at most the last second's.
    const int indexed = gstreamerFrames(path);
    EXPECT_GE(indexed, c.frames - 30);
    EXPECT_LE(indexed, c.frames);

    // A kill in the middle of a write leaves the start of one more chunk.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    QByteArray partial = "00db" + QByteArray(4, '\0') + aviRgb24(frames.first()).left(5000);
    const quint32 frameBytes = quint32(DibFrameConverter::strideFor(width) * height);
    for (int i = 0; i < 4; ++i)
        partial[4 + i] = char(frameBytes >> (8 * i));
    file.write(partial);
    file.close();
    expectFfmpegReads(path, 30, frames);
}

INSTANTIATE_TEST_SUITE_P(Segments, AviWriterKilled,
                         ::testing::Values(KillCase{"InFirstSegment", AviMuxer::defaultSegmentBytes,
                                                    100},
                                           KillCase{"InThirdSegment", smallSegment, 70},
                                           // Over 80 frames of the open segment, on top of a
                                           // closed one.
                                           KillCase{"LateInSecondSegment", 1 << 20, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Cut { None, InFrame, InSegmentIndex, InSegmentHeader };

struct StopCase {
    const char* name;
    int frames;
    qint64 segmentBytes;
    // The file may not grow past `into` bytes into frame or segment `which` (see Cut).
    Cut cut;
    int which;
    qint64 into;
    // Frames before the cut that give way to the indexes.
    int givenUp;
};

class AviWriterStopped : public ::testing::TestWithParam<StopCase> {};

TEST_P(AviWriterStopped, FileHoldsTheFramesWrittenAndStaysValid) {
    const StopCase c = GetParam();
    constexpr int width = 64, height = 48;
    QTemporaryDir dir;
    qint64 limit = 0;
    int expected = -1;
    if (c.cut != Cut::None) {
        // Where everything lands, from the same recording without a limit.
        const QString free = dir.filePath("free.avi");
        ASSERT_EQ(runChild(free, width, height, c.frames, c.segmentBytes, "close").written,
                  c.frames);
        const AviLayout layout = readAviLayout(free);
        QList<qint64> positions;
        for (const AviSegmentLayout& segment : layout.segments)
            positions += segment.framePos;
        ASSERT_GT((c.cut == Cut::InFrame ? positions.size() : layout.segments.size()), c.which);
        const AviSegmentLayout& segment = layout.segments[c.cut == Cut::InFrame ? 0 : c.which];
        limit = c.into + (c.cut == Cut::InFrame          ? positions[c.which]
                          : c.cut == Cut::InSegmentIndex ? segment.ix00Pos
                                                         : segment.pos);
        const qint64 chunk = 8 + DibFrameConverter::strideFor(width) * height;
        expected = int(std::count_if(positions.begin(), positions.end(),
                                     [&](qint64 pos) { return pos + chunk <= limit; })) -
                   c.givenUp;
    }
    const QString path = dir.filePath("stopped.avi");
    const ChildRun run = runChild(path, width, height, c.frames, c.segmentBytes, "close", limit);
    ASSERT_EQ(run.status, QProcess::NormalExit);
    ASSERT_EQ(run.exitCode, 0);
    if (expected >= 0) {
        EXPECT_EQ(run.written, expected);
        EXPECT_LE(QFileInfo(path).size(), limit);
    } else {
        EXPECT_GT(run.written, 0);
        EXPECT_LT(run.written, c.frames);
    }
    EXPECT_EQ(run.written + run.dropped, c.frames);

    const int kept = int(run.written);
    expectFinishedLayout(readAviLayout(path), width, height, 30, kept);
    EXPECT_EQ(probeVideo(path)["nb_frames"].toInt(), kept);
    expectFfmpegReads(path, 30, patternFrames(width, height, kept));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, AviWriterStopped,
    ::testing::Values(
        // Half a frame is room enough for the indexes.
        StopCase{"DiskFullMidFrame", 40, AviMuxer::defaultSegmentBytes, Cut::InFrame, 30, 4000, 0},
        // No room for the first segment's idx1: the last frame gives way to it.
        StopCase{"DiskFullAtFrameStart", 40, AviMuxer::defaultSegmentBytes, Cut::InFrame, 30, 10,
                 1},
        // A later segment's index has its room already: every frame stays.
        StopCase{"DiskFullInLaterSegment", 250, smallSegment, Cut::InFrame, 150, 10, 0},
        // Full while the next segment is begun: in its header, or in its index's room.
        StopCase{"DiskFullInSegmentIndex", 100, smallSegment, Cut::InSegmentIndex, 1, 16, 0},
        StopCase{"DiskFullStartingSegment", 100, smallSegment, Cut::InSegmentHeader, 2, 10, 0},
        // 64 KiB segments leave room for 64 of them in the super index.
        StopCase{"SuperIndexFull", 500, 64 * 1024, Cut::None, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AviWriter, PicturesOfAnotherSizeOrFormatAreCentredOnTheFrame) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.avi");
    constexpr int width = 64, height = 48;
    const QList<QImage> pictures{
        aviPatternFrame(32, 24, 1), aviPatternFrame(100, 60, 2),
        aviPatternFrame(48, 64, 3), // turned a quarter
        aviPatternFrame(width, height, 4).convertToFormat(QImage::Format_RGB888), QImage()};

    AviWriter writer;
    ASSERT_TRUE(writer.open(path, width, height, 30));
    record(writer, pictures);
    writer.close();

    QList<QImage> expected;
    for (const QImage& picture : pictures) {
        QImage frame(width, height, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
        expected.append(frame);
    }
    expectFfmpegReads(path, 30, expected);
}

TEST(AviWriter, OpenReplacesAnOldFileAndFailsQuietlyWithoutAFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("again.avi");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4 << 20, 'x'));
    }
    AviWriter writer;
    ASSERT_TRUE(writer.open(path, 64, 48, 30));
    const QList<QImage> frames = patternFrames(64, 48, 2);
    record(writer, frames);
    writer.close();
    expectFfmpegReads(path, 30, frames);

    // A frame that comes after the close writes nothing.
    const qint64 closedSize = QFileInfo(path).size();
    writer.writeFrame(frames.first());
    EXPECT_EQ(QFileInfo(path).size(), closedSize);
    EXPECT_EQ(writer.framesWritten(), 2);

    const QString nowhere = dir.filePath("missing/video.avi");
    EXPECT_FALSE(writer.open(nowhere, 64, 48, 30));
    EXPECT_FALSE(writer.isOpen());
    writer.writeFrame(frames.first());
    writer.close();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}
