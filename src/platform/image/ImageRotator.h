#pragma once

#include "platform/image/RotationKernels.h"

#include <QImage>
#include <QRgb>

class BandWorkers;

// Turns 32-bit pictures by whole degrees as seen on screen: positive angles turn anticlockwise,
// so a clockwise quarter turn is 270 (or -90). Angles are taken modulo 360 with either sign.
// Quarter and half turns move pixels exactly; other angles sample the nearest source pixel onto
// the bounding box of the turned frame, and the corners the frame leaves uncovered take the
// background colour. Angle 0 leaves the picture as it is. Pictures of other depths are
// converted to Format_RGB32 first. One object keeps one scratch buffer; it is not thread-safe.
// Given workers, it shares the rows of large free turns among them.
class ImageRotator {
public:
    // The grey that fills uncovered corners unless told otherwise.
    static constexpr QRgb defaultBackground = 0xff808080;

    explicit ImageRotator(QRgb background = defaultBackground);

    QRgb background() const { return background_; }
    // The threads that share free turns of large pictures; nullptr turns on the caller alone.
    // They must outlive their use here.
    void setWorkers(BandWorkers* workers) { workers_ = workers; }
    void setBackground(QRgb colour);

    // The angle reduced into 0..359.
    static int normalizedAngle(int angle);
    // The size of a width × height picture after turning by angle.
    static QSize turnedSize(QSize size, int angle);

    // Turns picture in place. Quarter and free turns build the result in the scratch buffer and
    // exchange it with picture's, so a steady stream of same-sized pictures allocates nothing;
    // a half turn swaps pixels within the picture. False, and picture unchanged, when memory
    // for the result cannot be had.
    bool rotate(QImage& picture, int angle);

    // Writes source turned by angle into target, reusing target's buffer when it has the right
    // size and format and is shared with no other image (angle 0 copies). This is the cheaper
    // path for live frames: one pass from the frame to the shown picture. source and target
    // must be different images. False, and target unchanged, when memory cannot be had.
    bool rotate(const QImage& source, int angle, QImage& target);

private:
    quint32 backgroundPixel(QImage::Format format);
    void freeTurn(const RotationKernels::ConstPlane& from, const RotationKernels::Plane& to,
                  int angle, quint32 background);

    QRgb background_;
    BandWorkers* workers_ = nullptr;
    QImage scratch_;
    QImage::Format pixelFormat_ = QImage::Format_Invalid;
    quint32 pixel_ = 0;
};
