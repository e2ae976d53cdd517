#include "library/photo/PhotoCapture.h"

#include "capture/LivePicture.h"
#include "library/photo/TickCounter.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureFactory.h"
#include "platform/capture/virtual/VirtualFramePainter.h"
#include "platform/thumbs/ThumbnailList.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return {};
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The photo command over a connected virtual microscope; the live picture is set by the test.
struct PhotoRig {
    QTemporaryDir dir;
    QString PhotoFolder = dir.path() + "/";
    std::shared_ptr<VirtualDeviceRegistry> registry =
        VirtualDeviceRegistry::withDefaultMicroscope();
    std::unique_ptr<CaptureDevice> capture = CaptureFactory("virtual", registry).create();
    CaptureDevice* current = capture.get();
    LivePicture live;
    ThumbnailList MView1;
    PhotoCapture photo{{&MView1}, live, PhotoFolder, [this] {
                           return current;
                       }};

    PhotoRig() {
        capture->SetVideoInput(0);
        capture->Connect();
    }

    void showPattern(int width, int height) {
        live.image() = QImage(width, height, QImage::Format_RGB32);
        VirtualFramePainter::paintPattern(live.image(), 40);
    }

    QStringList files() const { return QDir(PhotoFolder).entryList(QDir::Files | QDir::Hidden); }
};

// Mean absolute difference per channel between a decoded PPM and the picture.
double meanError(const QByteArray& ppm, const QImage& picture) {
    QImage decoded;
    if (!decoded.loadFromData(ppm, "PPM") || decoded.size() != picture.size())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = decoded.pixel(x, y), b = picture.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        }
    return sum / (3.0 * picture.width() * picture.height());
}

// ImageMagick's peak signal-to-noise ratio of one picture against another, in dB.
double psnr(const QString& reference, const QString& picture) {
    QProcess process;
    process.start("compare", {"-metric", "PSNR", reference, picture, "null:"});
    process.waitForFinished(-1);
    bool ok = false;
    const double db =
        QString::fromUtf8(process.readAllStandardError()).section(' ', 0, 0).toDouble(&ok);
    return ok ? db : 0.0;
}

} // namespace

TEST(PhotoCaptureName, DateTimeThenTickCount) {
    const struct {
        QDateTime when;
        quint32 ticks;
        const char* caption;
    } cases[] = {
        {QDateTime(QDate(2014, 5, 21), QTime(14, 5, 9)), 123456, "140521140509123456"},
        {QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5)), 0, "0901020304050"},
        {QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)), 4294967295u, "3112312359594294967295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoCapture::caption(c.when, c.ticks), c.caption);
}

TEST(PhotoCaptureCommand, SavesTheLivePictureAtQualityHundredAndListsIt) {
    // Each size is the live picture's: a quarter turn gives a picture higher than wide.
    for (const QSize size : {QSize(640, 480), QSize(480, 640)}) {
        PhotoRig rig;
        rig.showPattern(size.width(), size.height());
        const QDateTime before = QDateTime::currentDateTime();
        const quint32 ticksBefore = TickCounter::GetTickCount();
        EXPECT_TRUE(rig.photo.Photo1Click());
        const quint32 ticksAfter = TickCounter::GetTickCount();
        const QDateTime after = QDateTime::currentDateTime();

        ASSERT_EQ(rig.MView1.imageCount(), 1);
        EXPECT_EQ(rig.MView1.selectedItem(), 0);
        const QString caption = rig.MView1.imageInfoText(0);
        const QString path = rig.MView1.imageFileName(0);
        EXPECT_EQ(path, rig.PhotoFolder + caption + ".jpg");
        EXPECT_FALSE(rig.MView1.thumbnail(0).isNull());
        // Only the photo is left in the folder: no temporary file.
        EXPECT_EQ(rig.files(), QStringList{caption + ".jpg"});

        const auto match = QRegularExpression("^(\\d{12})(\\d+)$").match(caption);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(caption);
        const QDateTime stamp = QDateTime::fromString("20" + match.captured(1), "yyyyMMddHHmmss");
        EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
        EXPECT_LE(stamp, after);
        const quint32 ticks = match.captured(2).toUInt();
        EXPECT_EQ(match.captured(2), QString::number(ticks));     // no leading zeros
        EXPECT_LE(ticks - ticksBefore, ticksAfter - ticksBefore); // modulo 2^32

        const QString facts = QString::fromUtf8(
            runTool("identify", {"-format", "%m %w %h %Q %[jpeg:sampling-factor]", path}));
        EXPECT_EQ(facts,
                  QString("JPEG %1 %2 100 1x1,1x1,1x1").arg(size.width()).arg(size.height()));
        EXPECT_LT(meanError(runTool("djpeg", {"-pnm", path}), rig.live.image()), 1.5);
        // Full colour resolution: the pattern's coloured edges come back nearly as they were.
        const QString original = rig.dir.filePath("original.png");
        ASSERT_TRUE(rig.live.image().save(original));
        EXPECT_GE(psnr(original, path), 50.0);
    }
}

TEST(PhotoCaptureCommand, TwoPhotosGetTwoNamesAndTheLastIsSelected) {
    PhotoRig rig;
    rig.showPattern(320, 240);
    rig.photo.Photo1Click();
    // Within one millisecond the names would be the same; the counter moves on first.
    const quint32 first = TickCounter::GetTickCount();
    while (TickCounter::GetTickCount() == first)
        ;
    rig.photo.Photo1Click();
    ASSERT_EQ(rig.MView1.imageCount(), 2);
    EXPECT_NE(rig.MView1.imageFileName(0), rig.MView1.imageFileName(1));
    EXPECT_EQ(rig.MView1.selectedItem(), 1);
    EXPECT_EQ(rig.files().size(), 2);
}

TEST(PhotoCaptureCommand, NothingIsSavedOrListedWhenThePhotoCannotBeTaken) {
    const struct {
        const char* why;
        std::function<void(PhotoRig&)> arrange;
    } cases[] = {
        {"no capture object",
         [](PhotoRig& r) {
             r.current = nullptr;
         }},
        {"not connected",
         [](PhotoRig& r) {
             r.capture->Disconnect();
         }},
        {"no live picture yet",
         [](PhotoRig& r) {
             r.live.clear();
         }},
        {"photo folder missing",
         [](PhotoRig& r) {
             r.PhotoFolder += "gone/";
         }},
        {"photo folder is a file",
         [](PhotoRig& r) {
             QFile f(r.dir.filePath("plain"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             r.PhotoFolder = f.fileName() + "/";
         }},
    };
    for (const auto& c : cases) {
        PhotoRig rig;
        rig.showPattern(320, 240);
        c.arrange(rig);
        const QStringList before =
            QDir(rig.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_FALSE(rig.photo.Photo1Click()) << c.why;
        EXPECT_EQ(rig.MView1.imageCount(), 0) << c.why;
        EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
            << c.why;
    }
}

TEST(PhotoCaptureCommand, APhotoTheDiskCannotHoldIsNeitherLeftNorListed) {
    // Smaller and larger than Qt's 16 KiB write buffer: the first fails only at the last flush.
    for (const QSize size : {QSize(64, 48), QSize(640, 480)}) {
        PhotoRig rig;
        rig.showPattern(size.width(), size.height());
        {
            FileSizeLimit limit(2048);
            rig.photo.Photo1Click();
        }
        EXPECT_EQ(rig.MView1.imageCount(), 0) << size.width();
        EXPECT_TRUE(rig.files().isEmpty()) << size.width();
    }
}
