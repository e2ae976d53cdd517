#include "platform/image/TextStamp.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString sample = QStringLiteral("21/05/2014 14:05:09");

// The box of every pixel that differs from background; null when none does.
QRect inkBox(const QImage& picture, QRgb background) {
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

int darkestGrey(const QImage& picture) {
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

TEST(TextStamp, TimesNewRomanResolvesToItsMetricTwin) {
    TextStamp stamp;
    EXPECT_EQ(stamp.resolvedFamily(), QStringLiteral("Liberation Serif"))
        << "fonts-liberation gives fontconfig the metric-compatible substitute";
}

struct SizeCase {
    int pictureWidth;
    int cellHeight;  // width × 45 / 1600, as the live stamp asks
    int digitHeight; // ink of the digits: about 0.6 of the cell in this family
};

class StampSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StampSizes, FillsACellOfTheGivenHeightAtTheBottomLeft) {
    const auto [width, cell, digits] = GetParam();
    TextStamp stamp;
    const TextStamp::Metrics m = stamp.metrics(cell);
    EXPECT_EQ(m.ascent + m.descent, cell);

    const QRgb white = qRgb(255, 255, 255);
    QImage picture(width, cell * 4, QImage::Format_RGB32);
    picture.fill(white);
    stamp.draw(picture, sample, cell);

    const QRect ink = inkBox(picture, white);
    ASSERT_FALSE(ink.isNull());
    // Stems of 8-pixel glyphs are thinner than a pixel and antialiased: black only from 18 up.
    EXPECT_LE(darkestGrey(picture), cell >= 18 ? 0 : 110);
    // Digits stand on the baseline, descent pixels above the bottom edge.
    EXPECT_NEAR(ink.bottom(), picture.height() - 1 - m.descent, 1);
    EXPECT_NEAR(ink.height(), digits, 1);
    EXPECT_GE(ink.top(), picture.height() - cell);
    EXPECT_LE(ink.left(), 2);
    EXPECT_LT(ink.right(), cell * 12) << "one line at the left, nowhere else";
}

INSTANTIATE_TEST_SUITE_P(TextStamp, StampSizes,
                         ::testing::Values(SizeCase{1600, 45, 27}, SizeCase{640, 18, 11},
                                           SizeCase{320, 9, 6}));

TEST(TextStamp, BackgroundShowsThroughAndOnlyDarkens) {
    QImage picture(400, 60, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, 200, (x + y) % 256));
    const QImage before = picture.copy();
    TextStamp stamp;
    stamp.draw(picture, sample, 18);

    int unchangedInCell = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb now = picture.pixel(x, y), was = before.pixel(x, y);
            ASSERT_LE(qRed(now), qRed(was));
            ASSERT_LE(qGreen(now), qGreen(was));
            ASSERT_LE(qBlue(now), qBlue(was));
            if (y >= picture.height() - 18 && x < 100 && now == was)
                ++unchangedInCell;
        }
    }
    EXPECT_GT(unchangedInCell, 100) << "no box is painted behind the text";
}

TEST(TextStamp, OtherFormatsGetTheSameStamp) {
    QImage rgb32(300, 40, QImage::Format_RGB32);
    rgb32.fill(qRgb(180, 120, 60));
    QImage argb = rgb32.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    TextStamp stamp;
    stamp.draw(rgb32, sample, 18);
    stamp.draw(argb, sample, 18);
    const QImage painted = argb.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb32.height(); ++y)
        for (int x = 0; x < rgb32.width(); ++x)
            ASSERT_NEAR(qGray(rgb32.pixel(x, y)), qGray(painted.pixel(x, y)), 2) << x << "," << y;
}

TEST(TextStamp, ClipsToSmallPicturesAndIgnoresEmptyRequests) {
    TextStamp stamp;
    QImage narrow(30, 5, QImage::Format_RGB32);
    narrow.fill(qRgb(255, 255, 255));
    stamp.draw(narrow, sample, 9);
    EXPECT_FALSE(inkBox(narrow, qRgb(255, 255, 255)).isNull());

    QImage untouched(50, 20, QImage::Format_RGB32);
    untouched.fill(qRgb(255, 255, 255));
    stamp.draw(untouched, QString(), 9);
    stamp.draw(untouched, sample, 0);
    EXPECT_TRUE(inkBox(untouched, qRgb(255, 255, 255)).isNull());
    QImage none;
    stamp.draw(none, sample, 9);
}

TEST(TextStamp, ANewTextReplacesTheRememberedOne) {
    TextStamp stamp;
    QImage first(200, 30, QImage::Format_RGB32), second(200, 30, QImage::Format_RGB32);
    first.fill(qRgb(255, 255, 255));
    second.fill(qRgb(255, 255, 255));
    stamp.draw(first, QStringLiteral("11:11:11"), 18);
    stamp.draw(second, QStringLiteral("11:11:11 88:88:88"), 18);
    EXPECT_GT(inkBox(second, qRgb(255, 255, 255)).width(),
              inkBox(first, qRgb(255, 255, 255)).width() * 3 / 2);
}

} // namespace
