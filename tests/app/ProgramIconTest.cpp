#include "app/ProgramIcon.h"

#include <QImage>
#include <gtest/gtest.h>

// The icon is an SVG picture in the resources, drawn by Qt SVG: a missing picture or renderer
// would leave a blank square.
TEST(ProgramIcon, IsTheMicroscopeOnALitDiscAtEverySize) {
    for (int size : {16, 32, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = programIcon(size).toImage();
        ASSERT_EQ(icon.size(), QSize(size, size));
        // Positions on the picture's 32 × 32 grid.
        const auto at = [&](double x, double y) {
            return icon.pixel(int(x * size / 32), int(y * size / 32));
        };
        EXPECT_EQ(qAlpha(at(0.5, 0.5)), 0) << "a corner outside the disc";
        const QRgb disc = at(25, 12);
        EXPECT_EQ(qAlpha(disc), 255);
        EXPECT_GT(qBlue(disc), qRed(disc) + 60) << "the disc is blue";
        if (size >= 32) {
            const QRgb arm = at(18.5, 16);
            EXPECT_GT(qRed(arm), 200) << "the microscope is light";
            EXPECT_GT(qBlue(arm), 200);
        }
    }
}
