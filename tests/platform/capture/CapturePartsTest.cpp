#include "platform/capture/CaptureNotifier.h"
#include "platform/capture/GraphEventQueue.h"
#include "platform/capture/SampleGrabber.h"
#include "platform/capture/VideoFormat.h"
#include "platform/capture/VideoInputList.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <thread>

TEST(VideoInputList, IndexOfFindsTheFirstEntryIgnoringCase) {
    const VideoInputList list(
        {"Virtual Microscope", "WDM 2861 Capture", "USB 2860 Device", "usb 2860 device"});
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"Virtual Microscope", 0}, {"VIRTUAL microscope", 0}, {"wdm 2861 capture", 1},
        {"USB 2860 DEVICE", 2},    {"USB 2860", -1},          {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.IndexOf(c.name), c.index) << c.name;
    EXPECT_EQ(list.at(7), QString());
}

TEST(VideoFormat, OffersSizesOnTheSteps) {
    VideoFormat range;
    range.minWidth = 16;
    range.maxWidth = 1920;
    range.stepWidth = 16;
    range.minHeight = 16;
    range.maxHeight = 1080;
    range.stepHeight = 8;
    const struct {
        int w, h;
        bool offered;
    } cases[] = {{16, 16, true},    {640, 480, true},    {1920, 1080, true}, {641, 480, false},
                 {640, 484, false}, {1936, 1080, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(range.offers(c.w, c.h), c.offered) << c.w << "x" << c.h;
    EXPECT_TRUE(VideoFormat::fixed("RGB24", 640, 480, 30).offers(640, 480));
    EXPECT_FALSE(VideoFormat::fixed("RGB24", 640, 480, 30).offers(320, 240));
}

TEST(SampleGrabber, CopiesTheLatestFrameAndGivesTheTargetItsSize) {
    SampleGrabber grabber;
    QImage target(10, 10, QImage::Format_ARGB32);
    target.fill(Qt::red);

    grabber.backBuffer(QSize(4, 3)).fill(0xff010203);
    EXPECT_FALSE(grabber.publish(1)) << "a disabled grabber keeps nothing";
    EXPECT_FALSE(grabber.copyTo(target));
    EXPECT_EQ(target.size(), QSize(10, 10));

    grabber.setEnabled(true);
    grabber.backBuffer(QSize(4, 3)).fill(0xff010203);
    ASSERT_TRUE(grabber.publish(7));
    // The producer goes on drawing the next frame; the copy must not see it.
    grabber.backBuffer(QSize(4, 3)).fill(0xffffffff);
    ASSERT_TRUE(grabber.copyTo(target));
    EXPECT_EQ(target.size(), QSize(4, 3));
    EXPECT_EQ(target.format(), QImage::Format_RGB32);
    EXPECT_EQ(target.pixel(3, 2), 0xff010203u);
    EXPECT_EQ(grabber.sequence(), 7u);

    grabber.clear();
    EXPECT_FALSE(grabber.copyTo(target));
}

TEST(SampleGrabber, AReaderWorksOnTheFrameInPlaceWhileTheProducerGoesOn) {
    SampleGrabber grabber;
    grabber.setEnabled(true);
    const auto produce = [&grabber](quint64 n) {
        grabber.backBuffer(QSize(64, 48)).fill(0xff000000u | quint32(n));
        grabber.publish(n);
    };
    produce(1);
    quint64 seenInside = 0, sequence = 0;
    const bool read = grabber.readLatest([&](const QImage& frame, quint64 number) {
        sequence = number;
        const QRgb first = frame.pixel(0, 0);
        // Frames published meanwhile, from another thread, must not touch this one.
        std::thread producer([&] {
            for (quint64 n = 2; n <= 20; ++n)
                produce(n);
        });
        producer.join();
        seenInside = frame.pixel(63, 47) == first ? first & 0xff : 0;
    });
    EXPECT_TRUE(read);
    EXPECT_EQ(seenInside, 1u);
    EXPECT_EQ(sequence, 1u);
    EXPECT_EQ(grabber.sequence(), 20u);
    QImage target;
    ASSERT_TRUE(grabber.copyTo(target));
    EXPECT_EQ(target.pixel(5, 5), 0xff000014u) << "the next reader gets the newest frame";
    ASSERT_TRUE(grabber.copyTo(target)) << "and it stays there to be read again";
    EXPECT_EQ(target.pixel(5, 5), 0xff000014u);
}

TEST(GraphEventQueue, KeepsOrderAndBoundsAFloodButLetsANewCodeIn) {
    GraphEventQueue queue;
    for (int i = 0; i < 200; ++i)
        queue.push(2011);
    queue.push(31);
    int code = 0, floods = 0;
    while (queue.pop(code) && code == 2011)
        ++floods;
    EXPECT_EQ(floods, int(GraphEventQueue::Capacity));
    EXPECT_EQ(code, 31);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(CaptureNotifier, PostsFromManyThreadsCoalesceToOnePerKind) {
    CaptureNotifier notifier;
    QSignalSpy spy(&notifier, &CaptureNotifier::notified);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&notifier] {
            for (int i = 0; i < 500; ++i) {
                notifier.post(CaptureNotifier::NewFrame);
                notifier.post(CaptureNotifier::EventWaiting);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(notifier.isPending(CaptureNotifier::NewFrame));
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(notifier.isPending(CaptureNotifier::NewFrame));

    // A post after delivery is delivered again.
    notifier.post(CaptureNotifier::NewFrame);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 3);

    notifier.detach();
    notifier.post(CaptureNotifier::NewFrame);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 3);
}
