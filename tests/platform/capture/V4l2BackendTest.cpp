#include "platform/capture/CaptureDevice.h"
#include "platform/capture/QStringPrinter.h"
#include "platform/capture/v4l2/CameraButtonFinder.h"
#include "platform/capture/v4l2/V4l2CaptureBackend.h"
#include "platform/capture/v4l2/V4l2NodeScanner.h"
#include "platform/capture/v4l2/V4l2Stream.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/input.h>

namespace {

v4l2_frmivalenum discrete(quint32 num, quint32 den) {
    v4l2_frmivalenum e{};
    e.type = V4L2_FRMIVAL_TYPE_DISCRETE;
    e.discrete = {num, den};
    return e;
}

v4l2_frmivalenum stepwise(v4l2_fract fastest, v4l2_fract slowest) {
    v4l2_frmivalenum e{};
    e.type = V4L2_FRMIVAL_TYPE_STEPWISE;
    e.stepwise.min = fastest;
    e.stepwise.max = slowest;
    e.stepwise.step = {1, 1};
    return e;
}

// Takes what a backend delivers.
class RecordingSink : public CaptureSink {
public:
    QImage frame;
    QList<int> events;
    QImage& frameBuffer(QSize size) override {
        frame = QImage(size, QImage::Format_RGB32);
        return frame;
    }
    void publishFrame(quint64) override {}
    void queueEvent(int code) override { events.append(code); }
};

} // namespace

TEST(V4l2Stream, ChoosesTheFastestRateUpTo30Fps) {
    const struct {
        QList<v4l2_frmivalenum> offered;
        v4l2_fract chosen;
    } cases[] = {
        {{}, {1, 30}},
        {{discrete(1, 60), discrete(1, 30), discrete(1, 15)}, {1, 30}},
        {{discrete(1, 5), discrete(1, 25), discrete(1, 60)}, {1, 25}},
        {{discrete(1, 60), discrete(1, 50)}, {1, 50}},
        {{discrete(1001, 30000)}, {1001, 30000}},
        {{stepwise({1, 60}, {1, 1})}, {1, 30}},
        {{stepwise({1, 10}, {1, 1})}, {1, 10}},
        {{stepwise({1, 120}, {1, 60})}, {1, 60}},
    };
    for (const auto& c : cases) {
        const v4l2_fract got = V4l2Stream::chooseInterval(c.offered);
        EXPECT_EQ(got.numerator, c.chosen.numerator) << c.chosen.denominator;
        EXPECT_EQ(got.denominator, c.chosen.denominator) << c.chosen.denominator;
    }
}

TEST(V4l2Stream, PixelFormatTextsRoundTrip) {
    EXPECT_EQ(V4l2Stream::fourccText(V4L2_PIX_FMT_YUYV), "YUYV");
    EXPECT_EQ(V4l2Stream::fourccText(V4L2_PIX_FMT_MJPEG), "MJPG");
    EXPECT_EQ(V4l2Stream::fourccText(V4L2_PIX_FMT_Y16), "Y16");
    EXPECT_EQ(V4l2Stream::fourccText(V4L2_PIX_FMT_Y16_BE), "Y16-BE");
    EXPECT_EQ(V4l2Stream::fourccCode("Y16"), quint32(V4L2_PIX_FMT_Y16));
    EXPECT_EQ(V4l2Stream::fourccCode("Y16-BE"), quint32(V4L2_PIX_FMT_Y16_BE));
    EXPECT_EQ(V4l2Stream::fourccCode("YUYV"), quint32(V4L2_PIX_FMT_YUYV));
    EXPECT_EQ(V4l2Stream::fourccCode(""), 0u);
    EXPECT_EQ(V4l2Stream::fourccCode("TOOLONG"), 0u);
}

// Key bitmaps as sysfs shows them. KEY_CAMERA is 212: bit 20 of the fourth 64-bit word from the
// right, or of the seventh 32-bit word.
TEST(CameraButtonFinder, FindsTheCameraKeyInSysfsKeyBitmaps) {
    const struct {
        const char* what;
        const char* bitmap;
        int wordBits;
        bool camera;
    } cases[] = {
        {"a camera's button", "100000 0 0 0\n", 64, true},
        {"a keyboard", "1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe\n", 64,
         false},
        {"the bit one word higher", "100000 0 0 0 0\n", 64, false},
        {"the neighbouring bits", "2fffff 0 0 0", 64, false},
        {"32-bit words", "100000 0 0 0 0 0 0", 32, true},
        {"no keys", "0\n", 64, false},
        {"empty", "", 64, false},
        {"not hexadecimal", "x00000 0 0 0", 64, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CameraButtonFinder::bitmapHasKey(c.bitmap, KEY_CAMERA, c.wordBits), c.camera)
            << c.what;
}

TEST(V4l2NodeScanner, ListsVideoNodesInNumberOrder) {
    QTemporaryDir dev;
    for (const char* name : {"video10", "video2", "videoX", "video1x", "vbi0", "video0"}) {
        QFile f(dev.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(
        V4l2NodeScanner::nodePaths(dev.path()),
        QStringList({dev.filePath("video0"), dev.filePath("video2"), dev.filePath("video10")}));
    EXPECT_FALSE(V4l2NodeScanner::probe(dev.filePath("video0"))) << "a plain file is no node";
    EXPECT_FALSE(V4l2NodeScanner::probe("/dev/null"));
    EXPECT_FALSE(V4l2NodeScanner::probe(dev.filePath("missing")));
}

TEST(V4l2CaptureBackend, NodesThatAreNoCamerasGiveNothingAndNeverCrash) {
    QTemporaryDir dev;
    const QString fake = dev.filePath("video0");
    QFile(fake).open(QIODevice::WriteOnly);
    auto backend = std::make_unique<V4l2CaptureBackend>(
        QStringList{dev.filePath("video7"), fake, "/dev/null"});
    V4l2CaptureBackend* v4l2 = backend.get();
    EXPECT_TRUE(v4l2->listInputs().isEmpty());
    RecordingSink sink;
    for (const QString& node : {dev.filePath("video7"), fake, QString("/dev/null")}) {
        EXPECT_FALSE(v4l2->open(node, &sink)) << qPrintable(node);
        EXPECT_TRUE(v4l2->lastError().contains(node)) << qPrintable(v4l2->lastError());
        EXPECT_FALSE(v4l2->setFormat(640, 480, QString()));
        EXPECT_FALSE(v4l2->start());
        EXPECT_EQ(v4l2->controlSource(), nullptr);
    }
    EXPECT_TRUE(sink.events.isEmpty());

    CaptureDevice capture(std::move(backend));
    EXPECT_TRUE(capture.VideoInputs().isEmpty());
    capture.SetVideoInput(0);
    capture.EnableSampleGrabber(true);
    capture.Connect();
    EXPECT_FALSE(capture.Connected());
    capture.ExConnect(640, 480, QString());
    EXPECT_FALSE(capture.Connected());
    capture.Run();
    capture.Stop();
    capture.Disconnect();
    QImage picture;
    EXPECT_FALSE(capture.GetSample(picture));
    int code = 0;
    EXPECT_FALSE(capture.GetEventCode(code));
    capture.ShowPropertyPages();
    EXPECT_TRUE(capture.VideoInputSources().isEmpty());
}

TEST(V4l2CaptureBackend, ScanningThisMachineGivesOnlyCaptureNodes) {
    // On a machine without cameras this lists nothing; with cameras, every entry is a node.
    V4l2CaptureBackend backend;
    for (const auto& input : backend.listInputs()) {
        EXPECT_TRUE(input.id.startsWith("/dev/video")) << qPrintable(input.id);
        EXPECT_FALSE(input.name.isEmpty());
    }
    if (V4l2NodeScanner::nodePaths().isEmpty()) {
        EXPECT_TRUE(backend.listInputs().isEmpty());
    }
}
