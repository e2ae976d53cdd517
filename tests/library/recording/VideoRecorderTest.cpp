#include "library/recording/VideoRecorder.h"

#include "AviProbe.h"
#include "LiveMicroscope.h"
#include "RecordingControls.h"
#include "capture/LiveFormat.h"
#include "library/recording/SaveAviThread.h"
#include "platform/capture/virtual/VirtualFramePainter.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

QIcon glyph(QColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The recorder over the controls, the virtual microscope and a fresh video folder; counts the
// starts and stops it announces.
struct RecorderRig {
    QTemporaryDir dir;
    QString VideoFolder = dir.path() + "/";
    LiveFormat format;
    RecordingControls ui;
    LiveMicroscope microscope;
    CaptureDevice* capture;
    VideoRecorder recorder;
    int started = 0, stopped = 0;

    RecorderRig(int width, int height, VideoRecorder::Clock clock = {})
        : microscope(width, height)
        , capture(microscope.capture())
        , recorder(
              ui.controls(), microscope.picture(), format, VideoFolder,
              {glyph(Qt::gray), glyph(Qt::red)}, [this] { return capture; }, std::move(clock)) {
        format.setCaptureSize(width, height);
        QObject::connect(&recorder, &VideoRecorder::recordingStarted, [this] { ++started; });
        QObject::connect(&recorder, &VideoRecorder::recordingStopped, [this] { ++stopped; });
    }

    QStringList videoFiles() const {
        return QDir(VideoFolder).entryList({"*.avi"}, QDir::Files, QDir::Name);
    }
};

// Every pixel of an rgb24 frame against the virtual microscope's test pattern of some frame.
void expectPatternFrame(const QByteArray& rgb, int width, int height) {
    ASSERT_EQ(rgb.size(), qsizetype(width) * height * 3);
    const auto* p = reinterpret_cast<const uchar*>(rgb.constData());
    const quint64 n = p[0]; // red and green of the top-left pixel carry the frame number
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3) {
            const QRgb want = VirtualFramePainter::patternPixel(x, y, n);
            if (p[0] != qRed(want) || p[1] != qGreen(want) || p[2] != qBlue(want))
                if (wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

void expectPlayable(const QString& path, int width, int height, const char* rate) {
    const auto v = AviProbe::video(path);
    ASSERT_FALSE(v.isEmpty()) << qPrintable(path);
    EXPECT_EQ(v.value("codec_name"), "rawvideo");
    EXPECT_EQ(v.value("pix_fmt"), "bgr24");
    EXPECT_EQ(v.value("width").toInt(), width);
    EXPECT_EQ(v.value("height").toInt(), height);
    EXPECT_EQ(v.value("r_frame_rate"), rate);
    EXPECT_GT(v.value("nb_read_packets").toInt(), 0);
    EXPECT_EQ(v.value("nb_read_packets"), v.value("nb_frames"));
}

} // namespace

TEST(VideoRecorderNames, FileNameAndFrameRate) {
    EXPECT_EQ(VideoRecorder::videoName(QDateTime(QDate(2014, 5, 21), QTime(14, 5, 9))),
              "20140521140509");
    EXPECT_EQ(VideoRecorder::videoName(QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5))),
              "20090102030405");
    const struct {
        int width;
        int rate;
    } rates[] = {{320, 30}, {640, 30}, {641, 15}, {1280, 15}, {2592, 15}};
    for (const auto& r : rates)
        EXPECT_EQ(SaveAviThread::frameRateFor(r.width), r.rate) << r.width;
}

TEST(VideoRecorderModes, TheRecordButtonBlinks) {
    RecordingControls ui;
    LivePicture picture;
    LiveFormat format;
    const QString folder;
    VideoRecorder recorder(ui.controls(), picture, format, folder, {glyph(Qt::gray), {}},
                           [] { return nullptr; });
    EXPECT_EQ(recorder.videoButtonImage(), 1);
    recorder.Timer1Timer();
    EXPECT_EQ(recorder.videoButtonImage(), 2);
    EXPECT_FALSE(ui.VideoButton->icon().isNull());
    recorder.Timer1Timer();
    EXPECT_EQ(recorder.videoButtonImage(), 1);
}

struct RecordingCase {
    int width, height;
    const char* rate;
};

class VideoRecorderRecording : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(VideoRecorderRecording, RecordsTheLivePictureAndListsTheVideo) {
    const RecordingCase c = GetParam();
    RecorderRig rig(c.width, c.height);
    ASSERT_TRUE(rig.microscope.waitForPicture());

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    rig.recorder.Video1Click();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(rig.recorder.Recording(), 1);
    ASSERT_NE(rig.recorder.AviThread(), nullptr);
    EXPECT_TRUE(rig.ui.Timer1->isActive());
    EXPECT_EQ(rig.started, 1);
    EXPECT_EQ(rig.stopped, 0);
    EXPECT_TRUE(QFileInfo::exists(rig.VideoFolder + "thumb.bmp"));
    const QString path = rig.recorder.AviThread()->FileName;
    pumpEvents(450);

    rig.recorder.Video1Click();
    EXPECT_EQ(rig.recorder.Recording(), 0);
    EXPECT_EQ(rig.recorder.AviThread(), nullptr);
    EXPECT_FALSE(rig.ui.Timer1->isActive());
    EXPECT_EQ(rig.recorder.videoButtonImage(), 1);
    EXPECT_EQ(rig.stopped, 1);

    // The name is the start's date and time.
    const QString name = QFileInfo(path).fileName();
    ASSERT_TRUE(QRegularExpression("^\\d{14}\\.avi$").match(name).hasMatch()) << qPrintable(name);
    const QDateTime stamp = QDateTime::fromString(name.left(14), "yyyyMMddHHmmss");
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, after);
    EXPECT_EQ(QFileInfo(path).path() + "/", rig.VideoFolder);

    ASSERT_EQ(rig.ui.VideoList->imageCount(), 1);
    EXPECT_EQ(rig.ui.VideoList->imageFileName(0), path);
    EXPECT_EQ(rig.ui.VideoList->imageInfoText(0), name);
    EXPECT_FALSE(rig.ui.VideoList->thumbnail(0).isNull());

    // Closed at stop: FFmpeg reads it whole straight away.
    expectPlayable(path, c.width, c.height, c.rate);
    expectPatternFrame(AviProbe::firstFrameRgb24(path), c.width, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, VideoRecorderRecording,
                         ::testing::Values(RecordingCase{640, 480, "30/1"},
                                           RecordingCase{1280, 1024, "15/1"}));

TEST(VideoRecorderCommand, DoesNothingUnlessTheCaptureRuns) {
    RecorderRig rig(320, 240);
    ASSERT_TRUE(rig.microscope.waitForPicture());
    rig.capture->Stop();
    rig.recorder.Video1Click();
    rig.capture = nullptr;
    rig.recorder.Video1Click();
    EXPECT_EQ(rig.recorder.Recording(), 0);
    EXPECT_EQ(rig.recorder.AviThread(), nullptr);
    EXPECT_TRUE(rig.videoFiles().isEmpty());
    EXPECT_FALSE(rig.ui.Timer1->isActive());
}

TEST(VideoRecorderCommand, AVideoThatCouldNotBeCreatedIsNotListed) {
    RecorderRig rig(320, 240);
    ASSERT_TRUE(rig.microscope.waitForPicture());
    rig.VideoFolder += "missing/";
    rig.recorder.Video1Click();
    EXPECT_EQ(rig.recorder.Recording(), 1);
    pumpEvents(150);
    rig.recorder.Video1Click();
    EXPECT_EQ(rig.recorder.Recording(), 0);
    EXPECT_EQ(rig.ui.VideoList->imageCount(), 0);
    EXPECT_EQ(rig.stopped, 1); // the controls come back all the same
}

TEST(VideoRecorderCommand, AFolderChangedMidwayKeepsTheRecordingAndItsStillTogether) {
    RecorderRig rig(320, 240);
    ASSERT_TRUE(rig.microscope.waitForPicture());
    const QString startFolder = rig.VideoFolder;
    rig.recorder.Video1Click();
    pumpEvents(150);

    QTemporaryDir other;
    QImage stale(32, 24, QImage::Format_RGB32);
    stale.fill(Qt::magenta);
    ASSERT_TRUE(stale.save(other.filePath("thumb.bmp")));
    rig.VideoFolder = other.path() + "/";
    rig.recorder.Video1Click();

    ASSERT_EQ(rig.ui.VideoList->imageCount(), 1);
    EXPECT_EQ(QFileInfo(rig.ui.VideoList->imageFileName(0)).path() + "/", startFolder);
    const QImage thumb = rig.ui.VideoList->thumbnail(0);
    ASSERT_FALSE(thumb.isNull());
    // The test pattern has no blue in that corner of the frame; the stale still is magenta.
    EXPECT_LT(qBlue(thumb.pixel(thumb.width() / 2, thumb.height() / 2)), 64);
}

TEST(VideoRecorderCommand, StopThenStartInTheSameSecondKeepsBothRecordings) {
    const QDateTime frozen(QDate(2014, 5, 21), QTime(14, 5, 9));
    RecorderRig rig(320, 240, [frozen] { return frozen; });
    ASSERT_TRUE(rig.microscope.waitForPicture());

    for (int i = 0; i < 2; ++i) {
        rig.recorder.Video1Click();
        pumpEvents(250);
        rig.recorder.Video1Click();
    }
    const QStringList files{"20140521140509-2.avi", "20140521140509.avi"};
    EXPECT_EQ(rig.videoFiles(), files);
    ASSERT_EQ(rig.ui.VideoList->imageCount(), 2);
    EXPECT_EQ(rig.ui.VideoList->imageInfoText(0), "20140521140509.avi");
    EXPECT_EQ(rig.ui.VideoList->imageInfoText(1), "20140521140509-2.avi");
    for (const QString& f : files)
        expectPlayable(rig.VideoFolder + f, 320, 240, "30/1");
}

TEST(VideoRecorderCommand, AbortLeavesAClosedFileListedWhenItHoldsAFrame) {
    RecorderRig rig(640, 480);
    ASSERT_TRUE(rig.microscope.waitForPicture());
    rig.recorder.Video1Click();
    const QPointer<SaveAviThread> thread = rig.recorder.AviThread();
    const QString path = thread->FileName;
    pumpEvents(300);

    rig.recorder.AbortRecording();
    EXPECT_EQ(rig.recorder.Recording(), 0);
    EXPECT_EQ(rig.recorder.AviThread(), nullptr);
    EXPECT_FALSE(rig.ui.Timer1->isActive());
    // Listed as a stopped recording is, so the user finds it.
    ASSERT_EQ(rig.ui.VideoList->imageCount(), 1);
    EXPECT_EQ(rig.ui.VideoList->imageFileName(0), path);
    EXPECT_EQ(rig.ui.VideoList->imageInfoText(0), QFileInfo(path).fileName());
    EXPECT_FALSE(rig.ui.VideoList->thumbnail(0).isNull());
    // Nothing is announced: the controls keep their recording state.
    EXPECT_EQ(rig.stopped, 0);
    expectPlayable(path, 640, 480, "30/1");

    // The thread ends and frees itself; nothing more reaches the file.
    const qint64 size = QFileInfo(path).size();
    pumpEvents(200);
    EXPECT_TRUE(thread.isNull());
    EXPECT_EQ(QFileInfo(path).size(), size);

    // Ended before its first frame: nothing to find, nothing listed.
    rig.recorder.Video1Click();
    rig.recorder.AbortRecording();
    EXPECT_EQ(rig.ui.VideoList->imageCount(), 1);
}

TEST(VideoRecorderCommand, AFileThatTakesNoMoreEndsTheRecordingAsAStopDoes) {
    constexpr qint64 frameBytes = 640 * 480 * 3;
    for (const bool diskFull : {true, false}) {
        SCOPED_TRACE(diskFull ? "the file cannot grow" : "the free space reaches its floor");
        RecorderRig rig(640, 480);
        ASSERT_TRUE(rig.microscope.waitForPicture());
        std::optional<FileSizeLimit> limit;
        if (diskFull) {
            limit.emplace(rlim_t(12 * frameBytes));
        } else {
            // A floor far above what the disk has free, whatever other programs do meanwhile.
            const QStorageInfo volume(rig.VideoFolder);
            AviWriter::Limits limits;
            limits.minimumFreeBytes = volume.bytesAvailable() + (qint64(64) << 30);
            rig.recorder.setWriterLimits(limits);
        }
        rig.recorder.Video1Click();
        const QString path = rig.recorder.AviThread()->FileName;
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.recorder.Recording() == 0; }, 10000));
        limit.reset();
        EXPECT_EQ(rig.stopped, 1);
        EXPECT_FALSE(rig.ui.Timer1->isActive());
        ASSERT_EQ(rig.ui.VideoList->imageCount(), 1);
        EXPECT_EQ(rig.ui.VideoList->imageFileName(0), path);
        EXPECT_LE(QFileInfo(path).size(), 13 * frameBytes);
        if (diskFull)
            expectPlayable(path, 640, 480, "30/1");
        else // not a frame taken, the file still one FFmpeg reads
            EXPECT_EQ(AviProbe::video(path).value("codec_name"), "rawvideo");
    }
}

TEST(VideoRecorderCommand, DestroyingTheRecorderWhileRecordingClosesTheFile) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    LiveFormat format;
    format.setCaptureSize(320, 240);
    RecordingControls ui;
    LiveMicroscope microscope(320, 240);
    ASSERT_TRUE(microscope.waitForPicture());
    QPointer<SaveAviThread> thread;
    QString path;
    {
        VideoRecorder recorder(ui.controls(), microscope.picture(), format, folder,
                               {glyph(Qt::gray), {}}, [&] { return microscope.capture(); });
        recorder.Video1Click();
        thread = recorder.AviThread();
        ASSERT_FALSE(thread.isNull());
        path = thread->FileName;
        pumpEvents(200);
    }
    // The recorder waited for its thread, which is gone.
    EXPECT_TRUE(thread.isNull());
    expectPlayable(path, 320, 240, "30/1");
}
