#include "player/media/FrameScaler.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage numbered(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, 0xff000000u | quint32(y) << 12 | quint32(x));
    return picture;
}

// The pixel of a cell of count cells, of which i of size cells holds the centre.
int centreOf(int i, int size, int count) {
    return int((2 * qint64(i) + 1) * count / (2 * qint64(size)));
}

} // namespace

TEST(FrameScaler, EveryPixelOfTheCopyIsThePixelNearestToItsCentreWhateverBandsTheRowsCameIn) {
    struct Case {
        QSize from;
        QSize to;
        std::vector<int> cuts; // the rows of the picture are scaled in bands between these
    };
    const Case cases[] = {
        {{1280, 1024}, {543, 435}, {0, 25, 50, 333, 1000, 1024}},
        {{640, 480}, {580, 435}, {0, 1, 2, 479, 480}},
        {{100, 50}, {300, 20}, {0, 50}},
        {{7, 9}, {3, 31}, {0, 4, 5, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " to "
                                        << c.to.width() << "x" << c.to.height());
        QImage picture = numbered(c.from);
        QImage scaled(c.to, QImage::Format_RGB32);
        scaled.fill(Qt::magenta);
        FrameScaler scaler;
        scaler.setSizes(c.from, c.to);
        // Bands come in any order, as the threads that convert them finish.
        for (size_t i = c.cuts.size() - 1; i > 0; --i)
            scaler.scaleRows(PixelRows::reading(picture), PixelRows::of(scaled), c.cuts[i - 1],
                             c.cuts[i]);
        for (int y = 0; y < c.to.height(); ++y)
            for (int x = 0; x < c.to.width(); ++x)
                ASSERT_EQ(scaled.pixel(x, y),
                          picture.pixel(centreOf(x, c.to.width(), c.from.width()),
                                        centreOf(y, c.to.height(), c.from.height())))
                    << "at " << x << "," << y;
    }
}
