#pragma once

#include <QImage>
#include <QRgb>

// Draws the frames of a virtual device into QImage::Format_RGB32 buffers.
//
// The test pattern lets a test know every pixel. Pixel (x, y) of frame number n is
//   red   = (x + n) mod 256
//   green = (y + n) mod 256
//   blue  = (16 × (x div 256) + (y div 256)) mod 256
// so the top-left pixel carries n mod 256 in red and green, and every pixel of a frame smaller
// than 4096 × 4096 differs from the others (a rotation or a crop is recognisable).
//
// The specimen is a lit field of slowly drifting, overlapping cells with nuclei, for the eye.
class VirtualFramePainter {
public:
    static QRgb patternPixel(int x, int y, quint64 n);
    static void paintPattern(QImage& frame, quint64 n);

    // The specimen at time seconds since streaming began; brightness in -100..100 lightens or
    // darkens the field.
    void paintSpecimen(QImage& frame, double seconds, int brightness = 0);

private:
    void prepareBackground(QSize size);

    QImage background_;
};
