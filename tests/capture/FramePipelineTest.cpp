#include "capture/FramePipeline.h"

#include "capture/DeviceBackends.h"
#include "capture/LiveFormat.h"
#include "capture/LivePicture.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <QAction>
#include <QDateTime>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The default virtual microscope, connected at 640 × 480 and streaming.
std::unique_ptr<CaptureDevice> streamingMicroscope() {
    std::unique_ptr<CaptureDevice> capture =
        DeviceBackends::virtualDevices(VirtualDeviceRegistry::withDefaultMicroscope())
            .capture.create();
    capture->SetVideoInput(0);
    capture->EnableSampleGrabber(true);
    capture->ExConnect(640, 480, QString());
    capture->Run();
    return capture;
}

} // namespace

TEST(FramePipeline, StampHeight) {
    EXPECT_EQ(FramePipeline::stampHeight(1600), 45);
    EXPECT_EQ(FramePipeline::stampHeight(640), 18);
    EXPECT_EQ(FramePipeline::stampHeight(320), 9);
}

TEST(FramePipeline, EveryFrameIsTurnedPolledAndStamped) {
    std::unique_ptr<CaptureDevice> capture = streamingMicroscope();
    ASSERT_TRUE(capture->Connected());

    LivePicture picture;
    LiveFormat format;
    QTimer timer3;
    QAction on1("On");
    on1.setCheckable(true);
    format.setRotationAngle(90);
    int polls = 0, photos = 0;
    FramePipeline pipeline({&timer3, &on1}, format, picture);
    pipeline.setButtonPoll([&] { return ++polls == 2 ? 1 : 0; });
    QObject::connect(&pipeline, &FramePipeline::photoRequested, [&] { ++photos; });
    pipeline.setCapture(capture.get());

    ASSERT_TRUE(QTest::qWaitFor([&] { return polls >= 3; }, 5000));
    EXPECT_EQ(photos, 1);           // one press reported once gives one request
    EXPECT_TRUE(timer3.isActive()); // the first frame turns the refresh on
    EXPECT_EQ(picture.image().size(), QSize(480, 640));

    format.setRotationAngle(0);
    pipeline.Timer3Timer();
    EXPECT_EQ(picture.image().size(), QSize(640, 480));

    // The stamp lands in the bottom-left corner of the picture.
    picture.image().fill(Qt::white);
    pipeline.DrawDateOverlay();
    const QImage& stamped = picture.image();
    int darkBottomLeft = 0, darkTop = 0;
    for (int y = 0; y < stamped.height(); ++y)
        for (int x = 0; x < stamped.width(); ++x)
            if (qGray(stamped.pixel(x, y)) < 100)
                (y >= 480 - 18 && x < 320 ? darkBottomLeft : darkTop)++;
    EXPECT_GT(darkBottomLeft, 20);
    EXPECT_EQ(darkTop, 0);
}

TEST(FramePipeline, ARefreshWithNothingNewLeavesThePictureAndTheScreenAlone) {
    std::unique_ptr<CaptureDevice> capture = streamingMicroscope();
    ASSERT_TRUE(capture->Connected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->sampleSequence() > 0; }, 5000));
    capture->Stop(); // the last frame stays in the slot

    LivePicture picture;
    LiveFormat format;
    QTimer timer3;
    QAction on1("On");
    on1.setCheckable(true);
    FramePipeline pipeline({&timer3, &on1}, format, picture);
    pipeline.setCapture(capture.get());
    int repaints = 0;
    QObject::connect(&picture, &LivePicture::changed, [&] { ++repaints; });

    pipeline.Timer3Timer();
    ASSERT_EQ(repaints, 1);
    const qint64 made = picture.image().cacheKey();
    pipeline.Timer3Timer();
    EXPECT_EQ(repaints, 1) << "the same frame again: nothing to show";
    EXPECT_EQ(picture.image().cacheKey(), made);

    format.setRotationAngle(90);
    pipeline.Timer3Timer();
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(picture.image().size(), QSize(480, 640));

    // Someone drew into the picture: the next refresh makes it afresh from the frame.
    QImage turned = picture.image().copy();
    picture.image().fill(Qt::white);
    pipeline.Timer3Timer();
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(picture.image(), turned);

    // With the stamp on, the picture is remade when the text changes, and only then.
    on1.setChecked(true);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString before = FramePipeline::dateTimeText(QDateTime::currentDateTime());
        const int start = repaints;
        pipeline.Timer3Timer();
        pipeline.Timer3Timer();
        if (FramePipeline::dateTimeText(QDateTime::currentDateTime()) != before)
            continue; // the clock ticked in between
        EXPECT_LE(repaints - start, 1);
        EXPECT_NE(picture.image(), turned) << "the stamp is in the picture";
        break;
    }
    on1.setChecked(false);
    pipeline.Timer3Timer();
    EXPECT_EQ(picture.image(), turned) << "stamp off: a clean copy of the frame";
}
