#include "platform/image/ImageRotator.h"

#include "platform/image/AlignedImage.h"
#include "platform/image/BandWorkers.h"
#include "platform/image/RotationKernels.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

constexpr QRgb grey = ImageRotator::defaultBackground;

// Every pixel distinct, so a misplaced one shows.
QImage numbered(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4 | (y >> 8)) + 1));
    return picture;
}

QImage fromRows(const std::vector<std::vector<QRgb>>& rows) {
    QImage picture(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, rows[y][x]);
    return picture;
}

// Nearest neighbour of the turned frame, straight from the definition: each destination pixel
// centre, turned back about the canvas centre, picks the source pixel it falls in.
QImage turnedByDefinition(const QImage& src, int degrees, QSize canvas) {
    const double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
    QImage out(canvas, QImage::Format_RGB32);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const double dx = x + 0.5 - canvas.width() / 2.0, dy = y + 0.5 - canvas.height() / 2.0;
            const double sx = src.width() / 2.0 + c * dx - s * dy;
            const double sy = src.height() / 2.0 + s * dx + c * dy;
            const bool inside = sx >= 0 && sy >= 0 && sx < src.width() && sy < src.height();
            out.setPixel(x, y, inside ? src.pixel(int(sx), int(sy)) : grey);
        }
    }
    return out;
}

// Quarter turns of a w × h picture, from the definition.
QImage quarterByDefinition(const QImage& src, bool clockwise) {
    QImage out(src.height(), src.width(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y,
                         clockwise ? src.pixel(y, src.height() - 1 - x)
                                   : src.pixel(src.width() - 1 - y, x));
    return out;
}

// a b c      The test picture, and how each angle must leave it on screen.
// d e f
constexpr QRgb a = 0xff0000a0, b = 0xff0000b0, c = 0xff0000c0, d = 0xff0000d0, e = 0xff0000e0,
               f = 0xff0000f0;

struct QuarterCase {
    int angle;
    std::vector<std::vector<QRgb>> expected;
};

class QuarterTurns : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(QuarterTurns, MovePixelsExactlyInPlaceAndIntoATarget) {
    const QImage source = fromRows({{a, b, c}, {d, e, f}});
    const QImage expected = fromRows(GetParam().expected);
    ImageRotator rotator;

    QImage picture = source;
    ASSERT_TRUE(rotator.rotate(picture, GetParam().angle));
    EXPECT_EQ(picture, expected);

    QImage target;
    ASSERT_TRUE(rotator.rotate(source, GetParam().angle, target));
    EXPECT_EQ(target, expected);
    EXPECT_EQ(source, fromRows({{a, b, c}, {d, e, f}})) << "the source is left alone";
}

INSTANTIATE_TEST_SUITE_P(ImageRotator, QuarterTurns,
                         ::testing::Values(QuarterCase{0, {{a, b, c}, {d, e, f}}},
                                           QuarterCase{90,
                                                       {{c, f}, {b, e}, {a, d}}}, // anticlockwise
                                           QuarterCase{180, {{f, e, d}, {c, b, a}}},
                                           QuarterCase{270, {{d, a}, {e, b}, {f, c}}}, // clockwise
                                           QuarterCase{-90, {{d, a}, {e, b}, {f, c}}}, // clockwise
                                           QuarterCase{-270, {{c, f}, {b, e}, {a, d}}},
                                           QuarterCase{450, {{c, f}, {b, e}, {a, d}}},
                                           QuarterCase{-180, {{f, e, d}, {c, b, a}}},
                                           QuarterCase{720, {{a, b, c}, {d, e, f}}}));

// The vector kernels work in 4 × 4 blocks and 16- or 32-pixel tiles; odd sizes leave ragged
// edges on every side, and both ways of storing must give the same pixels.
TEST(ImageRotator, QuarterTurnKernelsAreExactOnRaggedSizes) {
    using RotationKernels::Stores;
    for (const QSize size : {QSize(67, 41), QSize(33, 50), QSize(5, 3), QSize(1, 9)}) {
        const QImage source = numbered(size.width(), size.height());
        for (const bool clockwise : {false, true}) {
            const QImage expected = quarterByDefinition(source, clockwise);
            for (const Stores stores : {Stores::Cached, Stores::Streaming}) {
                QImage target = createAlignedImage(size.transposed(), QImage::Format_RGB32);
                target.fill(0u);
                RotationKernels::quarterTurn(
                    {reinterpret_cast<const quint32*>(source.constBits()),
                     source.bytesPerLine() / 4, source.width(), source.height()},
                    {reinterpret_cast<quint32*>(target.bits()), target.bytesPerLine() / 4,
                     target.width(), target.height()},
                    clockwise, stores);
                EXPECT_EQ(target, expected)
                    << size.width() << "x" << size.height()
                    << (clockwise ? " clockwise" : " anticlockwise")
                    << (stores == Stores::Cached ? " cached" : " streaming");
            }
        }
    }
}

TEST(ImageRotator, HalfTurnInPlaceHandlesTheMiddleRow) {
    for (const QSize size : {QSize(7, 5), QSize(6, 4), QSize(9, 1)}) {
        QImage picture = numbered(size.width(), size.height());
        QImage expected(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                expected.setPixel(x, y, picture.pixel(size.width() - 1 - x, size.height() - 1 - y));
        ImageRotator rotator;
        ASSERT_TRUE(rotator.rotate(picture, 180));
        EXPECT_EQ(picture, expected) << size.width() << "x" << size.height();
    }
}

TEST(ImageRotator, FortyFiveDegreesFillsTheEnlargedCanvasWithGreyCorners) {
    const QImage source = numbered(7, 5);
    ImageRotator rotator;
    QImage picture = source;
    ASSERT_TRUE(rotator.rotate(picture, 45));

    // (7 + 5) / √2 = 8.49, rounded up.
    ASSERT_EQ(picture.size(), QSize(9, 9));
    EXPECT_EQ(picture, turnedByDefinition(source, 45, QSize(9, 9)));
    for (const QPoint corner : {QPoint(0, 0), QPoint(8, 0), QPoint(0, 8), QPoint(8, 8)})
        EXPECT_EQ(picture.pixel(corner), grey) << corner.x() << "," << corner.y();
    EXPECT_EQ(picture.pixel(4, 4), source.pixel(3, 2)) << "the centre stays the centre";
}

TEST(ImageRotator, FreeAnglesTurnAnticlockwise) {
    // A horizontal line turned anticlockwise rises to the right.
    QImage line(9, 1, QImage::Format_RGB32);
    line.fill(qRgb(10, 10, 10));
    line.setPixel(0, 0, qRgb(255, 0, 0));
    line.setPixel(8, 0, qRgb(0, 0, 255));
    ImageRotator rotator;
    ASSERT_TRUE(rotator.rotate(line, 45));
    ASSERT_EQ(line.size(), QSize(8, 8));
    EXPECT_EQ(line.pixel(6, 1), qRgb(0, 0, 255)) << "the right end goes up";
    EXPECT_EQ(line.pixel(1, 6), qRgb(255, 0, 0)) << "the left end goes down";
    EXPECT_EQ(line.pixel(1, 1), grey);
    EXPECT_EQ(line.pixel(6, 6), grey);
}

TEST(ImageRotator, OtherAnglesMatchTheDefinition) {
    const QImage source = numbered(31, 17);
    ImageRotator rotator;
    for (const int angle : {1, 30, -30, 135, 200, -100, 359}) {
        QImage target;
        ASSERT_TRUE(rotator.rotate(source, angle, target));
        const QSize canvas = ImageRotator::turnedSize(source.size(), angle);
        EXPECT_EQ(target, turnedByDefinition(source, ImageRotator::normalizedAngle(angle), canvas))
            << angle;
    }
}

TEST(ImageRotator, LargeFreeTurnsSharedByWorkersMatchTheDefinition) {
    // Large enough to be split into bands and tiles, with a width that leaves ragged groups.
    const QImage source = numbered(701, 455);
    BandWorkers workers(3);
    ImageRotator rotator;
    rotator.setWorkers(&workers);
    for (const int angle : {45, 17, 200, -73}) {
        QImage target;
        ASSERT_TRUE(rotator.rotate(source, angle, target));
        const QSize canvas = ImageRotator::turnedSize(source.size(), angle);
        EXPECT_EQ(target, turnedByDefinition(source, ImageRotator::normalizedAngle(angle), canvas))
            << angle;
    }
}

TEST(ImageRotator, AngleZeroKeepsThePictureAndItsBuffer) {
    QImage picture = numbered(5, 3);
    const QImage before = picture.copy();
    const uchar* buffer = picture.constBits();
    ImageRotator rotator;
    ASSERT_TRUE(rotator.rotate(picture, 0));
    ASSERT_TRUE(rotator.rotate(picture, 360));
    EXPECT_EQ(picture, before);
    EXPECT_EQ(picture.constBits(), buffer);
}

TEST(ImageRotator, ReusesItsTargetButNeverWritesIntoASharedOne) {
    const QImage source = numbered(40, 24);
    ImageRotator rotator;
    QImage target;
    ASSERT_TRUE(rotator.rotate(source, 90, target));
    const uchar* buffer = target.constBits();
    ASSERT_TRUE(rotator.rotate(source, 270, target));
    EXPECT_EQ(target.constBits(), buffer) << "same size again: the buffer is reused";
    EXPECT_EQ(target, quarterByDefinition(source, true));

    // A photo being saved may still hold the last picture.
    const QImage held = target;
    const QImage heldPixels = held.copy();
    ASSERT_TRUE(rotator.rotate(source, 90, target));
    EXPECT_EQ(held, heldPixels);
    EXPECT_EQ(target, quarterByDefinition(source, false));
}

TEST(ImageRotator, TurnsPicturesOfOtherFormatsAsRgb32) {
    const QImage source = numbered(6, 4, QImage::Format_RGB888);
    ImageRotator rotator;
    QImage picture = source;
    ASSERT_TRUE(rotator.rotate(picture, 90));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture, quarterByDefinition(source.convertToFormat(QImage::Format_RGB32), false));
}

TEST(ImageRotator, TurnedSizes) {
    EXPECT_EQ(ImageRotator::turnedSize(QSize(640, 480), 90), QSize(480, 640));
    EXPECT_EQ(ImageRotator::turnedSize(QSize(640, 480), -180), QSize(640, 480));
    EXPECT_EQ(ImageRotator::turnedSize(QSize(640, 480), 45), QSize(792, 792));
    EXPECT_EQ(ImageRotator::normalizedAngle(-90), 270);
    EXPECT_EQ(ImageRotator::normalizedAngle(-450), 270);
}

} // namespace
