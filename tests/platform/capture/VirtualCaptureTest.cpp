#include "platform/WindowMessage.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureFactory.h"
#include "platform/capture/QStringPrinter.h"
#include "platform/capture/virtual/VirtualCaptureBackend.h"
#include "platform/capture/virtual/VirtualFramePainter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Counts the window messages a capture device sends.
class MessageCounter : public QObject {
public:
    QMap<int, int> counts;
    bool event(QEvent* e) override {
        const int message = WindowMessage::messageOf(e);
        if (message < 0)
            return QObject::event(e);
        ++counts[message];
        return true;
    }
};

struct VirtualCapture : ::testing::Test {
    std::shared_ptr<VirtualDeviceRegistry> registry = std::make_shared<VirtualDeviceRegistry>();
    VirtualDeviceRegistry::DeviceId microscope = 0;
    std::unique_ptr<CaptureDevice> capture;

    void SetUp() override {
        VirtualDeviceDescription d = VirtualDeviceDescription::defaultMicroscope();
        d.deterministic = true;
        microscope = registry->addDevice(d);
        capture = CaptureFactory("virtual", registry).create();
    }

    // Selects the device by name and connects as the program does.
    void connectTo(const QString& name, int width = 0, int height = 0) {
        capture->SetVideoInput(capture->VideoInputs().IndexOf(name));
        capture->EnableSampleGrabber(true);
        if (width)
            capture->ExConnect(width, height, QString());
        else
            capture->Connect();
    }

    bool waitForFrame() {
        QSignalSpy spy(capture.get(), &CaptureDevice::newFrame);
        return spy.wait(5000);
    }
};

void expectPattern(const QImage& frame, quint64 n) {
    int wrong = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) != VirtualFramePainter::patternPixel(x, y, n) && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " of frame " << n;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace

TEST_F(VirtualCapture, InputListIsFilledWhenFirstAskedWhileEmpty) {
    registry->unplug(microscope);
    EXPECT_TRUE(capture->VideoInputs().isEmpty());
    registry->plug(microscope);
    EXPECT_EQ(capture->VideoInputs().names(), QStringList{"Virtual Microscope"});
    // Once filled, the list stays as it was; a fresh capture object sees the change.
    registry->addDevice({"WDM 2861 Capture", "USB\\VID_EB1A&PID_2861", "", {}, {}, false, false});
    EXPECT_EQ(capture->VideoInputs().count(), 1);
    auto fresh = CaptureFactory("virtual", registry).create();
    EXPECT_EQ(fresh->VideoInputs().IndexOf("wdm 2861 capture"), 1);
}

TEST_F(VirtualCapture, ConnectRunDeliversTestPatternFrames) {
    connectTo("virtual microscope");
    ASSERT_TRUE(capture->Connected());
    EXPECT_FALSE(capture->Running());
    QImage picture;
    EXPECT_FALSE(capture->GetSample(picture)) << "no frame before Run";
    capture->Run();
    EXPECT_TRUE(capture->Running());
    ASSERT_TRUE(waitForFrame());
    ASSERT_TRUE(waitForFrame());
    ASSERT_TRUE(capture->GetSample(picture));
    const quint64 n = capture->sampleSequence();
    EXPECT_GT(n, 0u);
    EXPECT_EQ(picture.size(), QSize(320, 240)) << "Connect takes the first format";
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(qRed(picture.pixel(0, 0)), int(n & 0xff));
    expectPattern(picture, n);
    capture->Stop();
    EXPECT_FALSE(capture->Running());
    capture->Disconnect();
    EXPECT_FALSE(capture->Connected());
    EXPECT_FALSE(capture->GetSample(picture));
}

TEST_F(VirtualCapture, ExConnectAtEachSizeSetsTheCurrentFormat) {
    const struct {
        int askW, askH, w, h;
    } cases[] = {
        {320, 240, 320, 240},     {640, 480, 640, 480}, {1280, 1024, 1280, 1024},
        {1600, 1200, 1600, 1200}, {800, 600, 640, 480}, {4000, 3000, 1600, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.askW << "x" << c.askH);
        connectTo("Virtual Microscope", c.askW, c.askH);
        ASSERT_TRUE(capture->Connected());
        int w = 0, h = 0;
        QString format;
        ASSERT_TRUE(capture->GetCurrentVideoFormat(w, h, format));
        EXPECT_EQ(QSize(w, h), QSize(c.w, c.h));
        EXPECT_EQ(format, "RGB24");
        capture->Run();
        ASSERT_TRUE(waitForFrame());
        QImage picture(5, 5, QImage::Format_RGB32);
        ASSERT_TRUE(capture->GetSample(picture));
        EXPECT_EQ(picture.size(), QSize(c.w, c.h));
        expectPattern(picture, capture->sampleSequence());
        capture->Stop();
        capture->Disconnect();
    }
    // A pixel format the device lacks is refused; an empty text accepts any.
    capture->ExConnect(640, 480, "MJPG");
    EXPECT_FALSE(capture->Connected());
    capture->ExConnect(640, 480, "rgb24");
    EXPECT_TRUE(capture->Connected());
}

TEST_F(VirtualCapture, FormatsListEachMaximumSizeWhileConnected) {
    EXPECT_EQ(capture->VideoFormatsCount(), 0);
    connectTo("Virtual Microscope");
    ASSERT_EQ(capture->VideoFormatsCount(), 4);
    const QSize sizes[] = {{320, 240}, {640, 480}, {1280, 1024}, {1600, 1200}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QSize(capture->VideoFormats(i).maxWidth, capture->VideoFormats(i).maxHeight),
                  sizes[i]);
    EXPECT_EQ(capture->VideoFormats(4).maxWidth, 0);
    capture->Disconnect();
    EXPECT_EQ(capture->VideoFormatsCount(), 0);
    int w = 1, h = 1;
    QString format = "x";
    EXPECT_FALSE(capture->GetCurrentVideoFormat(w, h, format));
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(format.isEmpty());
}

TEST_F(VirtualCapture, UnplugQueuesDeviceLostAndEndsTheFrames) {
    connectTo("Virtual Microscope");
    capture->Run();
    ASSERT_TRUE(waitForFrame());
    QSignalSpy events(capture.get(), &CaptureDevice::eventWaiting);
    registry->unplug(microscope);
    ASSERT_TRUE(events.wait(5000));
    int code = 0;
    ASSERT_TRUE(capture->GetEventCode(code));
    EXPECT_EQ(code, CaptureSink::DeviceLost);
    EXPECT_FALSE(capture->GetEventCode(code));
    EXPECT_TRUE(capture->Connected()) << "the graph stays until Disconnect";

    // No frames after the loss.
    QCoreApplication::processEvents();
    const quint64 last = capture->sampleSequence();
    QSignalSpy frames(capture.get(), &CaptureDevice::newFrame);
    EXPECT_FALSE(frames.wait(300));
    EXPECT_EQ(capture->sampleSequence(), last);

    // The unplugged device is gone for a fresh object, and back once plugged in.
    capture->Disconnect();
    capture = CaptureFactory("virtual", registry).create();
    EXPECT_EQ(capture->VideoInputs().IndexOf("Virtual Microscope"), -1);
    registry->plug(microscope);
    capture = CaptureFactory("virtual", registry).create();
    connectTo("Virtual Microscope");
    EXPECT_TRUE(capture->Connected());
}

TEST_F(VirtualCapture, RunAfterAnUnplugWhileStoppedQueuesDeviceLostOnce) {
    connectTo("Virtual Microscope");
    registry->unplug(microscope);
    capture->Run();
    EXPECT_FALSE(capture->Running());
    int code = 0, lost = 0;
    while (capture->GetEventCode(code))
        lost += code == CaptureSink::DeviceLost;
    EXPECT_EQ(lost, 1);
}

TEST_F(VirtualCapture, ManyFramesWhileTheGuiThreadIsBlockedGiveOneNotification) {
    VirtualDeviceDescription fast;
    fast.name = "Fast Camera";
    fast.formats = {VideoFormat::fixed("RGB24", 64, 48, 200)};
    const auto id = registry->addDevice(fast);
    capture = CaptureFactory("virtual", registry).create();
    MessageCounter view;
    capture->SetNotifyWindow(&view, 8025, 8026);
    QSignalSpy frames(capture.get(), &CaptureDevice::newFrame);
    QSignalSpy events(capture.get(), &CaptureDevice::eventWaiting);
    connectTo("Fast Camera");
    capture->Run();
    // The GUI thread is busy while frames and button presses arrive.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until && capture->sampleSequence() < 10) {
        registry->pressSnapshotButton(id);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    capture->Stop();
    EXPECT_GE(capture->sampleSequence(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(events.count(), 1);
    EXPECT_EQ(view.counts.value(8025), 1);
    EXPECT_EQ(view.counts.value(8026), 1);
    int code = 0, presses = 0;
    while (capture->GetEventCode(code)) {
        EXPECT_EQ(code, CaptureSink::PhotoRequest);
        ++presses;
    }
    EXPECT_GE(presses, 2) << "every press is queued, only the notification is coalesced";
}

TEST_F(VirtualCapture, ConnectThatFailsLeavesNoGraph) {
    registry->setConnectFails(microscope, true);
    const int inputs[] = {0, -1, 5};
    for (int input : inputs) {
        capture->VideoInputs();
        capture->SetVideoInput(input);
        capture->Connect();
        EXPECT_FALSE(capture->Connected()) << input;
        capture->Run();
        EXPECT_FALSE(capture->Running());
        EXPECT_EQ(capture->VideoFormatsCount(), 0);
        EXPECT_EQ(capture->createPropertyDialog(), nullptr);
    }
    registry->setConnectFails(microscope, false);
    connectTo("Virtual Microscope");
    EXPECT_TRUE(capture->Connected());
}

TEST_F(VirtualCapture, SnapshotButtonQueuesPhotoRequestOnlyWhileConnected) {
    registry->pressSnapshotButton(microscope);
    QCoreApplication::processEvents();
    int code = 0;
    EXPECT_FALSE(capture->GetEventCode(code));
    connectTo("Virtual Microscope");
    capture->Run();
    QSignalSpy events(capture.get(), &CaptureDevice::eventWaiting);
    registry->pressSnapshotButton(microscope);
    ASSERT_TRUE(events.wait(5000));
    ASSERT_TRUE(capture->GetEventCode(code));
    EXPECT_EQ(code, CaptureSink::PhotoRequest);
}

TEST_F(VirtualCapture, InputSourcesCanBeRouted) {
    VirtualDeviceDescription bridge;
    bridge.name = "USB 2860 Device";
    bridge.formats = {VideoFormat::fixed("YUY2", 720, 576, 25)};
    bridge.inputSources = {"0: Video Tuner In", "1: Video Composite In", "2: Video SVideo In"};
    registry->addDevice(bridge);
    connectTo("USB 2860 Device");
    ASSERT_TRUE(capture->Connected());
    EXPECT_EQ(capture->VideoInputSources().indexOf("1: Video Composite In"), 1);
    EXPECT_TRUE(capture->SetInputSource(1));
    EXPECT_FALSE(capture->SetInputSource(3));
    capture->Disconnect();
    connectTo("Virtual Microscope");
    EXPECT_TRUE(capture->VideoInputSources().isEmpty());
    EXPECT_FALSE(capture->SetInputSource(1)) << "no crossbar: no effect";
}

TEST_F(VirtualCapture, ObjectCanBeReplacedFromItsOwnEventNotification) {
    connectTo("Virtual Microscope");
    capture->Run();
    ASSERT_TRUE(waitForFrame());
    bool replaced = false;
    // What a program does on device loss: disconnect, destroy, start afresh.
    QObject::connect(capture.get(), &CaptureDevice::eventWaiting, capture.get(), [&] {
        int code = 0;
        while (capture && capture->GetEventCode(code)) {
            if (code == CaptureSink::DeviceLost) {
                capture->Disconnect();
                capture = CaptureFactory("virtual", registry).create();
                replaced = true;
            }
        }
    });
    registry->unplug(microscope);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replaced; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(capture->VideoInputs().isEmpty());
}

TEST_F(VirtualCapture, PropertyDialogSwitchesThePatternLive) {
    registry->setDeterministic(microscope, false);
    connectTo("Virtual Microscope");
    capture->Run();
    std::unique_ptr<QDialog> dialog(capture->createPropertyDialog());
    ASSERT_TRUE(dialog);
    auto* pattern = dialog->findChild<QCheckBox*>("control-3");
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(pattern->isChecked());
    pattern->click();
    // Frames drawn before the switch may still be in flight; wait for one drawn after it.
    QImage picture;
    const bool patterned = QTest::qWaitFor(
        [&] {
            return capture->GetSample(picture) &&
                   picture.pixel(300, 200) ==
                       VirtualFramePainter::patternPixel(300, 200, capture->sampleSequence());
        },
        5000);
    EXPECT_TRUE(patterned);
    // A dialog left open after a disconnect changes nothing and does not crash.
    capture->Disconnect();
    pattern->click();
}

TEST(CaptureFactory, KnowsItsBackends) {
    EXPECT_TRUE(CaptureFactory("virtual").isValid());
    EXPECT_TRUE(CaptureFactory("v4l2").isValid());
    EXPECT_FALSE(CaptureFactory("dshow").isValid());
    EXPECT_EQ(CaptureFactory("dshow").create(), nullptr);
    const CaptureFactory virtualFactory("virtual");
    ASSERT_TRUE(virtualFactory.registry());
    auto capture = virtualFactory.create();
    EXPECT_EQ(capture->backendKind(), "virtual");
    EXPECT_EQ(capture->VideoInputs().names(), QStringList{"Virtual Microscope"});
    EXPECT_EQ(CaptureFactory("v4l2").create()->backendKind(), "v4l2");
}

TEST(VirtualCaptureStill, HandsOverTheSameFrameEveryTime) {
    auto registry = std::make_shared<VirtualDeviceRegistry>();
    VirtualDeviceDescription d = VirtualDeviceDescription::defaultMicroscope();
    d.still = true;
    registry->addDevice(d);
    std::unique_ptr<CaptureDevice> capture = CaptureFactory("virtual", registry).create();
    capture->SetVideoInput(0);
    capture->EnableSampleGrabber(true);
    capture->ExConnect(640, 480, QString());
    capture->Run();
    QImage first, later;
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->GetSample(first); }, 5000));
    const quint64 n = capture->sampleSequence();
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->sampleSequence() >= n + 2; }, 5000));
    ASSERT_TRUE(capture->GetSample(later));
    EXPECT_EQ(later.size(), QSize(640, 480));
    EXPECT_EQ(later, first) << "new frames, one picture";
}
