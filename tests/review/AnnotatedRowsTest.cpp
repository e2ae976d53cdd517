/*
 * Checks that a scene's annotated picture, read row by row, has the same bytes as the picture
 * rendered whole. Each drawing case fills a fresh scene and renders it once as the reference. The
 * rows are then compared with that reference, and new sets of rows are fed through the streaming
 * JPEG encoder to be compared with the file made from the whole picture. A second test takes rows,
 * reads none and lets them go before the scene, in that order.
 */
#include "TestObjects.h"
#include "platform/codecs/JpegEncoder.h"
#include "platform/codecs/JpegRowEncoder.h"
#include "review/objects/RulerObject.h"
#include "review/view/ReviewScene.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A picture tall enough for many runs of rows, with detail a JPEG keeps bit for bit only when
// every pixel is the same.
QImage specimen(QSize size, QImage::Format format) {
    // Built with alpha from 200 to 255 and converted last, so the ARGB32 case has real
    // transparency while RGB32 drops it.
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(
                x, y, qRgba((x * 3) & 255, (y * 7) & 255, (x ^ y) & 255, 200 + (x + y) % 56));
    return picture.convertToFormat(format);
}

void addRuler(ReviewScene& scene, QLineF line) {
    ObjectStyle style;
    style.colour = Qt::red;
    scene.addObject(
        std::make_unique<RulerObject>(style, MeasureUnits::Millimetres, scene.labelPixels(), line));
}

// A file that cannot be opened gives an empty array, not an error.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(AnnotatedRows, GiveThePixelsOfTheWholeDrawnPictureRowByRow) {
    const QSize size(300, 1100);
    struct Case {
        const char* what;
        QImage::Format format;
        std::function<void(ReviewScene&)> draw;
    };
    const Case cases[] = {
        {"no object", QImage::Format_RGB32,
         [](ReviewScene&) {
         }},
        {"groups far apart, a ruler among them", QImage::Format_RGB32,
         [](ReviewScene& scene) {
             // The marks cover rows 100 to 130, 110 to 140 and 120 to 150. The second shares rows
             // with the others but not columns, while the third overlaps the first at x 30 to 60.
             scene.addObject(std::make_unique<Mark>(QRectF(20, 100, 40, 30), Qt::red));
             scene.addObject(std::make_unique<Mark>(QRectF(200, 110, 40, 30), Qt::green));
             scene.addObject(std::make_unique<Mark>(QRectF(30, 120, 40, 30), Qt::blue)); // meets
             addRuler(scene, QLineF(40, 500, 250, 700));
             scene.addObject(std::make_unique<Mark>(QRectF(100, 900, 60, 20), Qt::yellow));
         }},
        {"at the top and bottom edges, reaching past them", QImage::Format_RGB32,
         [](ReviewScene& scene) {
             scene.addObject(std::make_unique<Mark>(QRectF(-10, -10, 80, 25), Qt::red));
             // Reaches 50 pixels past the right edge (100 + 250 against 300) and 30 past the
             // bottom (1090 + 40 against 1100).
             scene.addObject(std::make_unique<Mark>(QRectF(100, 1090, 250, 40), Qt::blue));
             addRuler(scene, QLineF(10, 1099, 290, 1099));
         }},
        {"a picture with alpha", QImage::Format_ARGB32,
         [](ReviewScene& scene) {
             scene.addObject(
                 std::make_unique<Mark>(QRectF(0, 300, 300, 10), QColor(0, 0, 255, 90)));
         }},
        {"an object that paints nothing", QImage::Format_RGB32,
         [](ReviewScene& scene) {
             scene.addObject(std::make_unique<Mark>(QRectF(), Qt::red));
         }},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("rows.jpg");
    for (const Case& c : cases) {
        ReviewScene scene;
        scene.setPicture(specimen(size, c.format));
        c.draw(scene);
        const QImage whole = scene.renderWithObjects();
        ASSERT_EQ(whole.size(), size) << c.what;
        {
            const auto rows = scene.annotatedRows();
            ASSERT_EQ(rows->size(), size) << c.what;
            ASSERT_EQ(rows->format(), whole.format()) << c.what;
            for (int y = 0; y < size.height(); ++y) {
                // Both formats take 4 bytes a pixel, so a row is 300 × 4 = 1200 bytes, and the
                // fourth byte of each pixel has to agree too.
                ASSERT_EQ(
                    std::memcmp(rows->row(y), whole.constScanLine(y), size_t(size.width()) * 4), 0)
                    << c.what << ", row " << y;
            }
        }
        // Encoded while the pool paints: the file of the whole drawn picture, byte for byte.
        for (const int quality : {80, 100}) {
            // New rows for each quality, so that each encoding starts again from row 0.
            const auto rows = scene.annotatedRows();
            JpegRowEncoder encoder;
            ASSERT_TRUE(encoder.save(
                rows->size(), rows->format(), [&](int y) { return rows->row(y); }, path, quality))
                << encoder.errorString().toStdString();
            EXPECT_TRUE(contents(path) == JpegEncoder().encode(whole, quality))
                << c.what << ", quality " << quality;
        }
    }
}

TEST(AnnotatedRows, LeftUnreadTheyFinishTheirWorkBeforeTheyGo) {
    // As when the encoder fails at once: nothing is read, and the scene goes right after.
    for (int round = 0; round < 20; ++round) {
        auto scene = std::make_unique<ReviewScene>();
        scene->setPicture(specimen(QSize(400, 800), QImage::Format_RGB32));
        for (int i = 0; i < 8; ++i)
            addRuler(*scene, QLineF(20, 40 + i * 95, 380, 80 + i * 95));
        {
            // The inner block ends the rows before scene.reset() below, while work they started
            // may still be running. Twenty rounds vary how far that work has come.
            const auto rows = scene->annotatedRows();
            EXPECT_EQ(rows->size(), QSize(400, 800));
        }
        scene.reset();
    }
}
