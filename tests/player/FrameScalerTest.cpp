#include "player/media/FrameScaler.h"

#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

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
        // Downscales whose eight neighbouring picks span one to six runs of eight pixels, and
        // one beyond that; rows whose last picks lie too near the row's end for a whole run.
        {{2592, 1944}, {543, 435}, {0, 1944}},
        {{1600, 1200}, {580, 435}, {0, 600, 1200}},
        {{320, 240}, {543, 435}, {0, 240}},
        {{8192, 2}, {96, 2}, {0, 2}},
        {{8192, 2}, {20, 1}, {0, 2}},
        {{41, 3}, {39, 5}, {0, 3}},
        {{16, 2}, {8, 2}, {0, 2}},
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

// A picture one row high that ends where the process's memory does: a read past its row
// stops the test.
TEST(FrameScaler, ReadsNoPixelPastTheEndOfThePicture) {
    const QSize cases[][2] = {
        {{1280, 1}, {543, 1}}, {{2592, 1}, {543, 1}}, {{100, 1}, {97, 1}},
        {{9, 1}, {8, 1}},      {{24, 1}, {8, 1}},     {{333, 1}, {1000, 1}},
    };
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(testing::Message() << from.width() << " to " << to.width());
        const size_t bytes = size_t(from.width()) * 4;
        const size_t pages = (bytes + page - 1) / page + 1;
        void* memory =
            mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        auto* guard = static_cast<uchar*>(memory) + (pages - 1) * page;
        ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
        const QImage source = numbered(from);
        uchar* row = guard - bytes;
        std::memcpy(row, source.constBits(), bytes);
        const QImage picture(row, from.width(), 1, qsizetype(bytes), QImage::Format_RGB32);
        QImage scaled(to, QImage::Format_RGB32);
        FrameScaler scaler;
        scaler.setSizes(from, to);
        scaler.scaleRows(PixelRows::reading(picture), PixelRows::of(scaled), 0, 1);
        for (int x = 0; x < to.width(); ++x)
            ASSERT_EQ(scaled.pixel(x, 0), source.pixel(centreOf(x, to.width(), from.width()), 0))
                << "at " << x;
        munmap(memory, pages * page);
    }
}
