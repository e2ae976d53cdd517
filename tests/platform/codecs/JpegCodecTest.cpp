#include "platform/codecs/JpegDecoder.h"
#include "platform/codecs/JpegEncoder.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A smooth picture, the kind JPEG keeps closely: gradients with no sharp edges.
QImage gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgb(40 + 160 * x / width, 60 + 120 * y / height,
                                  200 - 150 * (x + y) / (width + height)));
    return picture;
}

int largestDifference(const QImage& one, const QImage& other) {
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb p = one.pixel(x, y), q = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// Runs a tool of libjpeg-turbo or ImageMagick; the test fails when the tool is not installed.
QByteArray run(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is not installed (scripts/deps/test-image.txt)";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0)
        << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(JpegCodec, RoundTripStaysCloseToTheOriginal) {
    JpegEncoder encoder;
    JpegDecoder decoder;
    for (const QSize size : {QSize(37, 23), QSize(640, 480)}) {
        const QImage original = gradient(size.width(), size.height());
        const QByteArray jpeg = encoder.encode(original, 100);
        ASSERT_FALSE(jpeg.isEmpty()) << encoder.errorString().toStdString();
        const QImage decoded = decoder.decode(jpeg);
        ASSERT_EQ(decoded.size(), size);
        ASSERT_EQ(decoded.format(), QImage::Format_RGB32);
        EXPECT_LE(largestDifference(original, decoded), 4) << size.width() << "x" << size.height();
        EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 255);
    }
}

TEST(JpegCodec, OutsideToolsReadQuality100WithFullChromaAndTrueColours) {
    QTemporaryDir folder;
    // Flat blocks of 16 × 16 would keep each colour whole even through a 4:2:0 chroma.
    QImage blocks(48, 16, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x)
            blocks.setPixel(x, y, colours[x / 16]);
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    JpegEncoder encoder;
    ASSERT_TRUE(encoder.save(blocks, path, 100)) << encoder.errorString().toStdString();

    EXPECT_EQ(
        run(QStringLiteral("identify"),
            {QStringLiteral("-format"), QStringLiteral("%Q %[jpeg:sampling-factor] %wx%h"), path}),
        QByteArray("100 1x1,1x1,1x1 48x16"));
    // Below 100 the chroma is subsampled, as cjpeg does.
    ASSERT_TRUE(encoder.save(blocks, path, 95)) << encoder.errorString().toStdString();
    EXPECT_EQ(run(QStringLiteral("identify"),
                  {QStringLiteral("-format"), QStringLiteral("%[jpeg:sampling-factor]"), path}),
              QByteArray("2x2,1x1,1x1"));
    ASSERT_TRUE(encoder.save(blocks, path, 100)) << encoder.errorString().toStdString();

    // djpeg's PPM: "P6\n48 16\n255\n" and then RGB triples.
    const QByteArray ppm = run(QStringLiteral("djpeg"), {QStringLiteral("-ppm"), path});
    ASSERT_TRUE(ppm.startsWith("P6\n48 16\n255\n"));
    const QByteArray pixels = ppm.mid(ppm.size() - 48 * 16 * 3);
    for (int block = 0; block < 3; ++block) {
        const int at = (8 * 48 + block * 16 + 8) * 3; // the middle of each block
        EXPECT_NEAR(uchar(pixels[at]), qRed(colours[block]), 3) << block;
        EXPECT_NEAR(uchar(pixels[at + 1]), qGreen(colours[block]), 3) << block;
        EXPECT_NEAR(uchar(pixels[at + 2]), qBlue(colours[block]), 3) << block;
    }
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("photo.jpg")});
}

TEST(JpegCodec, SavingOverAnExistingFileReplacesIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    JpegEncoder encoder;
    ASSERT_TRUE(encoder.save(gradient(64, 48), path, 100));
    EXPECT_EQ(JpegDecoder().load(path).size(), QSize(64, 48));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("photo.jpg")});
}

TEST(JpegCodec, AFailedSaveLeavesNothingAndKeepsTheOldFile) {
    QTemporaryDir folder;
    const QImage picture = gradient(320, 240);
    JpegEncoder encoder;

    // A folder that does not exist, and a "folder" that is a file.
    const QString notThere = folder.filePath(QStringLiteral("missing/photo.jpg"));
    EXPECT_FALSE(encoder.save(picture, notThere, 100));
    EXPECT_FALSE(encoder.errorString().isEmpty());
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(encoder.save(picture, folder.filePath(QStringLiteral("plain/photo.jpg")), 100));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("plain")});

    // The disk fills up halfway through the photo: the earlier photo of that name survives.
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(encoder.save(gradient(16, 16), path, 100));
    const QByteArray earlier = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(encoder.save(picture, path, 100));
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlier);
    EXPECT_EQ(filesIn(folder.path()),
              (QStringList{QStringLiteral("photo.jpg"), QStringLiteral("plain")}))
        << "no temporary file is left behind";

    EXPECT_FALSE(encoder.save(QImage(), path, 100));
}

struct ScaleCase {
    QSize bound;
    QSize decoded;
};

class ScaledDecoding : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledDecoding, PicksTheSmallestScaleThatStillCoversTheBound) {
    static const QByteArray jpeg = JpegEncoder().encode(gradient(800, 600), 90);
    JpegDecoder decoder;
    EXPECT_EQ(decoder.decode(jpeg, GetParam().bound).size(), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(JpegCodec, ScaledDecoding,
                         ::testing::Values(ScaleCase{QSize(), QSize(800, 600)},
                                           ScaleCase{QSize(160, 120), QSize(200, 150)},
                                           ScaleCase{QSize(100, 100), QSize(100, 75)},
                                           ScaleCase{QSize(50, 10), QSize(100, 75)},
                                           ScaleCase{QSize(700, 600), QSize(700, 525)},
                                           ScaleCase{QSize(2000, 2000), QSize(800, 600)}));

TEST(JpegCodec, DamagedDataGivesWhatCanBeReadOrNothing) {
    const QImage original = gradient(256, 128);
    const QByteArray jpeg = JpegEncoder().encode(original, 95);
    JpegDecoder decoder;

    const QImage truncated = decoder.decode(jpeg.left(jpeg.size() * 2 / 3));
    ASSERT_EQ(truncated.size(), original.size()) << "a cut file still shows its top";
    EXPECT_LE(largestDifference(original.copy(0, 0, 256, 32), truncated.copy(0, 0, 256, 32)), 6);
    EXPECT_FALSE(decoder.errorString().isEmpty());

    for (const QByteArray& bad :
         {QByteArray(), QByteArray("not a jpeg at all"), jpeg.left(100), QByteArray(2000, '\xff')})
        EXPECT_TRUE(decoder.decode(bad).isNull());
    EXPECT_TRUE(decoder.load(QStringLiteral("/nonexistent/photo.jpg")).isNull());
}

TEST(JpegCodec, GreyAndPaddedPicturesEncode) {
    JpegEncoder encoder;
    JpegDecoder decoder;
    const QImage grey = gradient(33, 17).convertToFormat(QImage::Format_Grayscale8);
    const QImage fromGrey = decoder.decode(encoder.encode(grey, 100));
    ASSERT_EQ(fromGrey.size(), grey.size());
    EXPECT_LE(largestDifference(grey.convertToFormat(QImage::Format_RGB32), fromGrey), 2);

    // Rows of 99 bytes padded to 100: a wrong pitch would shear the picture far beyond this.
    const QImage rgb = gradient(33, 17).convertToFormat(QImage::Format_RGB888);
    EXPECT_LE(largestDifference(rgb.convertToFormat(QImage::Format_RGB32),
                                decoder.decode(encoder.encode(rgb, 100))),
              8);
}

} // namespace
