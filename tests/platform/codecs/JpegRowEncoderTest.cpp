#include "platform/codecs/JpegRowEncoder.h"

#include "platform/codecs/JpegEncoder.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <numeric>
#include <thread>

namespace {

// Noise over a gradient, with alpha that varies: sharp detail makes every coefficient count, so
// any setting that differs from JpegEncoder's shows in the bytes.
QImage busy(QSize size, QImage::Format format) {
    QImage picture(size, QImage::Format_ARGB32);
    quint32 noise = 7;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 26);
            picture.setPixel(x, y,
                             qRgba((x * 7 + n) & 255, (y * 5 + n * 3) & 255, (x + y + n * 2) & 255,
                                   128 + (x * 3 + y) % 128));
        }
    }
    return picture.convertToFormat(format);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Saves picture through its rows; notes which rows were asked for, in the order asked.
bool saveRows(JpegRowEncoder& encoder, const QImage& picture, const QString& path, int quality,
              std::vector<int>* asked = nullptr) {
    std::mutex mutex;
    return encoder.save(
        picture.size(), picture.format(),
        [&](int y) {
            if (asked) {
                std::lock_guard lock(mutex);
                asked->push_back(y);
            }
            return picture.constScanLine(y);
        },
        path, quality);
}

std::vector<int> everyRow(int height) {
    std::vector<int> all(static_cast<size_t>(height));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace

TEST(JpegRowEncoder, WritesTheBytesJpegEncoderGivesForTheSamePixels) {
    struct Case {
        QSize size;
        QImage::Format format;
        int quality;
    };
    const Case cases[] = {
        {{2592, 40}, QImage::Format_RGB32, 80},              // the photo's format
        {{2592, 200}, QImage::Format_RGB32, 80},             // strips of rows, the last partial
        {{37, 23}, QImage::Format_RGB32, 100},               // 4:4:4, partial blocks
        {{33, 17}, QImage::Format_ARGB32, 95},               // 4:2:0, one row past a group
        {{17, 9}, QImage::Format_RGB32, 80},                 // odd rows and columns of chroma
        {{15, 129}, QImage::Format_RGB32, 100},              // one row past two strips
        {{64, 48}, QImage::Format_ARGB32_Premultiplied, 80}, // converted row by row
        {{64, 48}, QImage::Format_RGB888, 50},               // 3 bytes a pixel
        {{30, 130}, QImage::Format_BGR888, 70},              // the same, in strips
        {{64, 48}, QImage::Format_RGBX8888, 1},              // lowest quality
        {{31, 9}, QImage::Format_Grayscale8, 80},            // grey
        {{1, 1}, QImage::Format_RGB32, 80},                  // one pixel
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rows.jpg"));
    JpegEncoder whole;
    for (const bool severalThreads : {false, true}) {
        JpegRowEncoder rows;
        rows.setRowsFromSeveralThreads(severalThreads);
        for (const Case& c : cases) {
            const QImage picture = busy(c.size, c.format);
            std::vector<int> asked;
            ASSERT_TRUE(saveRows(rows, picture, path, c.quality, &asked))
                << rows.errorString().toStdString();
            const QByteArray expected = whole.encode(picture, c.quality);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_TRUE(contents(path) == expected)
                << c.size.width() << "x" << c.size.height() << " format " << c.format << " quality "
                << c.quality << (severalThreads ? ", several threads" : "");
            // Each row once; on this thread, top to bottom.
            if (severalThreads)
                std::sort(asked.begin(), asked.end());
            EXPECT_EQ(asked, everyRow(c.size.height()));
            EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("rows.jpg")});
        }
    }
}

// Rows made on another thread while the encoder waits for them, as a picture's objects are
// painted while it is saved; every third row is made in a picture of its own.
TEST(JpegRowEncoder, RowsFromSeveralThreadsMayWaitForRowsStillBeingMade) {
    const QImage picture = busy(QSize(640, 700), QImage::Format_RGB32);
    QImage made(picture.size(), picture.format());
    made.fill(Qt::black);
    QImage elsewhere = made.copy();
    const auto in = [&](int y) -> QImage& {
        return y % 3 ? made : elsewhere;
    };
    std::atomic<int> ready{0};
    std::thread maker([&] {
        for (int y = 0; y < picture.height(); ++y) {
            std::memcpy(in(y).scanLine(y), picture.constScanLine(y), size_t(made.bytesPerLine()));
            ready.store(y + 1, std::memory_order_release);
            ready.notify_all();
            if (y % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("made.jpg"));
    JpegRowEncoder rows;
    rows.setRowsFromSeveralThreads(true);
    const bool saved = rows.save(
        made.size(), made.format(),
        [&](int y) {
            for (int now = ready.load(std::memory_order_acquire); now <= y;
                 now = ready.load(std::memory_order_acquire))
                ready.wait(now);
            return std::as_const(in(y)).constScanLine(y);
        },
        path, 80);
    maker.join();
    ASSERT_TRUE(saved) << rows.errorString().toStdString();
    EXPECT_TRUE(contents(path) == JpegEncoder().encode(picture, 80));
}

TEST(JpegRowEncoder, OutsideToolsReadTheQualityAndTheSize) {
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (identify.isEmpty() || djpeg.isEmpty()) {
        ADD_FAILURE() << "identify and djpeg are needed (scripts/deps/test-image.txt)";
        return;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rows.jpg"));
    JpegRowEncoder rows;
    for (const int quality : {35, 80, 100}) {
        ASSERT_TRUE(saveRows(rows, busy(QSize(100, 75), QImage::Format_RGB32), path, quality));
        QProcess tool;
        tool.start(identify, {QStringLiteral("-format"), QStringLiteral("%Q %wx%h"), path});
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.readAllStandardOutput(), QByteArray::number(quality) + " 100x75");
        tool.start(djpeg, {QStringLiteral("-ppm"), path});
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0);
        EXPECT_TRUE(tool.readAllStandardOutput().startsWith("P6\n100 75\n255\n"));
    }
}

TEST(JpegRowEncoder, AFailedSaveLeavesNothingAndKeepsTheOldFile) {
    QTemporaryDir folder;
    const QImage picture = busy(QSize(320, 240), QImage::Format_RGB32);
    JpegRowEncoder rows;

    EXPECT_FALSE(saveRows(rows, picture, folder.filePath(QStringLiteral("missing/a.jpg")), 80));
    EXPECT_FALSE(rows.errorString().isEmpty());
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(saveRows(rows, picture, folder.filePath(QStringLiteral("plain/a.jpg")), 80));
    EXPECT_FALSE(saveRows(rows, QImage(), folder.filePath(QStringLiteral("none.jpg")), 80));
    EXPECT_FALSE(rows.errorString().isEmpty());
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("plain")});

    // The disk fills up halfway through the rows: the earlier file of that name survives, and
    // the rows stop being asked for.
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(saveRows(rows, busy(QSize(16, 16), QImage::Format_RGB32), path, 80));
    const QByteArray earlier = contents(path);
    for (const bool severalThreads : {false, true}) {
        rows.setRowsFromSeveralThreads(severalThreads);
        std::vector<int> asked;
        {
            FileSizeLimit limit(4096);
            EXPECT_FALSE(
                saveRows(rows, busy(QSize(2000, 1500), QImage::Format_RGB32), path, 100, &asked));
        }
        EXPECT_FALSE(rows.errorString().isEmpty());
        EXPECT_LT(asked.size(), 1500u);
        EXPECT_EQ(contents(path), earlier);
        EXPECT_EQ(filesIn(folder.path()),
                  (QStringList{QStringLiteral("photo.jpg"), QStringLiteral("plain")}))
            << "no temporary file is left behind";
    }
}
