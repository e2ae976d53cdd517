#include "AviLayout.h"
#include "AviTestFrames.h"
#include "FfmpegTools.h"
#include "library/avi/AviWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A recording past 1 GiB at the real segment size: the file about 1.2 GB, removed at the end.
TEST(AviWriterLarge, RecordingPastOneGibibyteContinuesInAnAvixSegment) {
    constexpr int width = 1280, height = 1024, rate = 15, count = 300;
    constexpr qint64 gibibyte = qint64(1) << 30;
    QTemporaryDir dir;
    const QString path = dir.filePath("large.avi");

    AviWriter writer;
    ASSERT_TRUE(writer.open(path, width, height, rate));
    PacedFeed feed(writer);
    for (int i = 0; i < count; ++i)
        feed.write(aviPatternFrame(width, height, i));
    feed.drain();
    writer.close();
    ASSERT_EQ(writer.framesWritten(), count);

    const AviLayout layout = readAviLayout(path);
    ASSERT_TRUE(layout.tiles) << layout.error.toStdString();
    ASSERT_EQ(layout.segments.size(), 2);
    const qint64 chunk = 8 + qint64(width) * height * 3;
    EXPECT_LE(layout.segments[0].bytes, gibibyte);
    EXPECT_GT(layout.segments[0].bytes, gibibyte - 2 * chunk) << "the first segment is filled";
    EXPECT_EQ(layout.segments[1].type, "AVIX");
    EXPECT_TRUE(layout.superIndexMatchesSegments());
    EXPECT_TRUE(layout.segments[0].ix00Matches && layout.segments[0].idx1Matches);
    EXPECT_TRUE(layout.segments[1].ix00Matches);
    const int firstSegment = layout.segments[0].framePos.size();
    EXPECT_EQ(layout.avihFrames, quint32(firstSegment));
    EXPECT_EQ(layout.dmlhFrames, quint32(count));
    EXPECT_EQ(layout.strhLength, quint32(count));

    const QMap<QString, QString> info = probeVideo(path);
    EXPECT_EQ(info["nb_read_packets"].toInt(), count);
    EXPECT_EQ(info["nb_frames"].toInt(), count);
    EXPECT_EQ(info["r_frame_rate"], "15/1");
    for (int frame : {0, firstSegment - 1, firstSegment, count - 1}) {
        const QString at = QString::number((frame + 0.25) / rate, 'f', 4);
        const ToolResult one =
            decodeRgb24(path, {"-noaccurate_seek", "-ss", at}, {"-frames:v", "1"});
        ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
        EXPECT_TRUE(one.out == aviRgb24(aviPatternFrame(width, height, frame)))
            << "frame " << frame;
    }
    EXPECT_TRUE(QFile::remove(path));
}
