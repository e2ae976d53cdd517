#pragma once

#include <QtGlobal>

class QImage;

// Turns a picture into the pixel data of one uncompressed AVI frame: 24-bit BGR, rows
// bottom-up, each row padded with zeros to a multiple of 4 bytes.
//
// A picture of another size than the frame is centred on it: what sticks out is cut off and
// what it does not cover is black. The pixel scale stays as it was (a calibrated picture keeps
// its calibration) and nothing is resampled on the caller's thread.
class DibFrameConverter {
public:
    DibFrameConverter(int width, int height);

    qint64 frameBytes() const { return stride_ * height_; }

    static qint64 strideFor(int width) { return (qint64(width) * 3 + 3) & ~qint64(3); }

    // Fills frameBytes() bytes at dst. A null picture gives a black frame.
    void convert(const QImage& image, uchar* dst) const;

private:
    int width_;
    int height_;
    qint64 stride_;
};
