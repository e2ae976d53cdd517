/*
 * Writes one multi-segment AVI, reads its layout back to learn which frames lie at each segment's
 * edges, then seeks the player to those frames and compares number and pixels with what was
 * written.
 */
#include "Recordings.h"
#include "library/avi/AviLayout.h"
#include "player/media/MediaPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

// A recording past 1 GiB in several OpenDML segments (about 1.14 GB, removed at the end).
TEST(LargeRecording, EverySegmentIsSoughtToTheExactFrame) {
    // At 24 bits a pixel a frame takes 3,932,160 bytes, so 290 frames pass 1 GiB and 400 MiB
    // segments split them in three.
    constexpr Recordings::Shape shape{1280, 1024, 15, 290};
    constexpr qint64 segmentBytes = qint64(400) << 20;
    // Declared before the player, so destroyed after it, even when a failed ASSERT returns early.
    QTemporaryDir dir;
    const QString path = dir.filePath("large.avi");
    ASSERT_TRUE(Recordings::write(path, shape, segmentBytes));
    ASSERT_GT(QFileInfo(path).size(), qint64(1) << 30);
    const AviLayout layout = readAviLayout(path);
    ASSERT_EQ(layout.segments.size(), 3);

    QWidget display;
    display.show();
    MediaPlayer player;
    player.open(path, &display);
    EXPECT_EQ(player.timing().frameCount(), shape.frames);
    EXPECT_EQ(player.length(), qint64(shape.frames) * 1000 / shape.rate);

    QList<int> frames;
    // Number, within the whole recording, of the current segment's first frame; framePos counts
    // from zero in each segment.
    int first = 0;
    for (const AviSegmentLayout& segment : layout.segments) {
        const int count = int(segment.framePos.size());
        frames << first << first + count / 2 << first + count - 1;
        first += count;
    }
    // Ends with the longest jumps, from the last frame to the first and back.
    frames << 0 << shape.frames - 1;
    // At its own size, and read straight into the copy that the window draws.
    for (const QRect& rect : {QRect(), QRect(18, 0, 543, 435)}) {
        player.setDisplayRect(rect);
        for (int frame : frames) {
            player.setPosition(player.timing().startOf(frame));
            // Without this wait, the checks below could see the previous seek's frame.
            ASSERT_TRUE(Recordings::waitUntilShown(player));
            EXPECT_EQ(player.shownFrame(), frame);
            EXPECT_TRUE(player.shownPicture() ==
                        Recordings::frame(shape, frame, player.displayRect().size()))
                << "frame " << frame << " at " << player.displayRect().width();
        }
    }
    // Seeks to the length, 19333 ms, which must still give frame 289.
    player.seekToEnd();
    ASSERT_TRUE(Recordings::waitUntilShown(player));
    EXPECT_EQ(player.shownFrame(), shape.frames - 1);
    player.close();
    EXPECT_TRUE(QFile::remove(path));
}
