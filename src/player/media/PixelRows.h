#pragma once

#include <QImage>

// The rows of a 32-bit picture, taken once on one thread so that several threads can fill
// different rows without touching the QImage itself (whose non-const accessors detach).
struct PixelRows {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;

    static PixelRows of(QImage& picture) { return {picture.bits(), picture.bytesPerLine()}; }
    // For reading only: a shared picture is not detached.
    static PixelRows reading(const QImage& picture) {
        return {const_cast<uchar*>(picture.constBits()), picture.bytesPerLine()};
    }
    uchar* row(int y) const { return bits + y * bytesPerLine; }
};
