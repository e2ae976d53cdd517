#pragma once

#include "library/avi/AviWriter.h"

#include <QByteArray>
#include <QImage>
#include <chrono>
#include <thread>

// Frame i of a test recording: every pixel differs from its neighbours and from the same pixel
// of other frames, and red follows x while green follows y, so a flip or a shift shows.
inline QImage aviPatternFrame(int width, int height, int index) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 5 + index * 17) & 255, (y * 3 + index * 29) & 255,
                          ((x ^ y) + index * 7) & 255);
    }
    return image;
}

// The picture as FFmpeg's rgb24 output gives it: top-down rows without padding.
inline QByteArray aviRgb24(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

// Feeds a writer no faster than it writes: at most one frame in flight, and the writer has at
// least two buffers, so no frame is skipped because the disk is behind.
class PacedFeed {
public:
    explicit PacedFeed(AviWriter& writer)
        : writer_(writer) {}
    void write(const QImage& image) {
        waitUntilDone(submitted_ - 1);
        writer_.writeFrame(image);
        ++submitted_;
    }
    // Until every frame fed so far is in the file or was skipped.
    void drain() { waitUntilDone(submitted_); }

private:
    void waitUntilDone(qint64 frames) const {
        while (writer_.framesWritten() + writer_.framesDropped() < frames)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    AviWriter& writer_;
    qint64 submitted_ = 0;
};
