#include "capture/LiveFormat.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Readers learn of every change once, and of nothing that changes nothing.
TEST(LiveFormat, AnnouncesEachChangeOnce) {
    LiveFormat format;
    EXPECT_EQ(QSize(format.CaptureWidth(), format.CaptureHeight()), QSize(640, 480));
    QSignalSpy sizes(&format, &LiveFormat::captureSizeChanged);
    QSignalSpy largest(&format, &LiveFormat::maxFormatSizeChanged);
    QSignalSpy angles(&format, &LiveFormat::rotationAngleChanged);

    format.setCaptureSize(640, 480);
    format.setCaptureSize(1280, 1024);
    format.setCaptureSize(1280, 1024);
    format.setMaxFormatSize(1600, 1200);
    format.setRotationAngle(0);
    format.setRotationAngle(-90);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_EQ(sizes[0], (QList<QVariant>{1280, 1024}));
    ASSERT_EQ(largest.size(), 1);
    EXPECT_EQ(largest[0], (QList<QVariant>{1600, 1200}));
    ASSERT_EQ(angles.size(), 1);
    EXPECT_EQ(angles[0], QList<QVariant>{-90});
    EXPECT_TRUE(format.quarterTurn());
    format.setRotationAngle(-180);
    EXPECT_FALSE(format.quarterTurn());
}
