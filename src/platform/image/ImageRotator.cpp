#include "platform/image/ImageRotator.h"

#include "platform/image/AlignedImage.h"
#include "platform/image/BandWorkers.h"
#include "platform/image/RotationKernels.h"

#include <cstring>
#include <utility>

namespace {

using RotationKernels::ConstPlane;
using RotationKernels::Plane;

ConstPlane constPlane(const QImage& picture) {
    return {reinterpret_cast<const quint32*>(picture.constBits()), picture.bytesPerLine() / 4,
            picture.width(), picture.height()};
}

// Only for a picture known to be detached: bits() would copy a shared one.
Plane plane(QImage& picture) {
    return {reinterpret_cast<quint32*>(picture.bits()), picture.bytesPerLine() / 4, picture.width(),
            picture.height()};
}

// Gives target the size and format asked for, keeping its buffer when it is a fit that no other
// image shares and whose rows start on cache lines.
bool prepareTarget(QImage& target, QSize size, QImage::Format format) {
    if (target.size() == size && target.format() == format && target.isDetached() &&
        isAlignedImage(target))
        return true;
    QImage fresh = createAlignedImage(size, format);
    if (fresh.isNull())
        return false;
    target = std::move(fresh);
    return true;
}

bool copyInto(const QImage& source, QImage& target) {
    if (!prepareTarget(target, source.size(), source.format()))
        return false;
    const size_t rowBytes = size_t(source.width()) * 4;
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y), rowBytes);
    return true;
}

} // namespace

ImageRotator::ImageRotator(QRgb background)
    : background_(background) {}

void ImageRotator::setBackground(QRgb colour) {
    background_ = colour;
    pixelFormat_ = QImage::Format_Invalid;
}

int ImageRotator::normalizedAngle(int angle) {
    const int reduced = angle % 360;
    return reduced < 0 ? reduced + 360 : reduced;
}

QSize ImageRotator::turnedSize(QSize size, int angle) {
    const int a = normalizedAngle(angle);
    if (a == 0 || a == 180)
        return size;
    if (a == 90 || a == 270)
        return size.transposed();
    int width = 0, height = 0;
    RotationKernels::freeAngleSize(size.width(), size.height(), a, width, height);
    return {width, height};
}

bool ImageRotator::rotate(QImage& picture, int angle) {
    const int a = normalizedAngle(angle);
    if (a == 0 || picture.isNull())
        return true;
    if (picture.depth() != 32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    if (a == 180) {
        // bits() copies a picture that is shared, which then turns without touching the others.
        RotationKernels::halfTurnInPlace(plane(picture));
        return true;
    }
    if (!rotate(picture, a, scratch_))
        return false;
    std::swap(picture, scratch_);
    return true;
}

bool ImageRotator::rotate(const QImage& source, int angle, QImage& target) {
    if (&source == &target)
        return rotate(target, angle);
    if (source.isNull()) {
        target = QImage();
        return true;
    }
    if (source.depth() != 32)
        return rotate(source.convertToFormat(QImage::Format_RGB32), angle, target);
    const int a = normalizedAngle(angle);
    if (a == 0)
        return copyInto(source, target);
    const QSize size = turnedSize(source.size(), a);
    if (!prepareTarget(target, size, source.format()))
        return false;
    const ConstPlane from = constPlane(source);
    const Plane to = plane(target);
    switch (a) {
    case 90:
        RotationKernels::quarterTurn(from, to, false);
        break;
    case 180:
        RotationKernels::halfTurn(from, to);
        break;
    case 270:
        RotationKernels::quarterTurn(from, to, true);
        break;
    default:
        freeTurn(from, to, a, backgroundPixel(source.format()));
        break;
    }
    return true;
}

void ImageRotator::freeTurn(const ConstPlane& from, const Plane& to, int angle,
                            quint32 background) {
    // Below this many pixels a frame is turned sooner than the workers are woken.
    constexpr qint64 sharedPixels = 256 * 1024;
    if (!workers_ || workers_->threads() < 2 || qint64(to.width) * to.height < sharedPixels) {
        RotationKernels::freeAngle(from, to, angle, background);
        return;
    }
    workers_->run([&](int band, int bands) {
        const int first = int(qint64(to.height) * band / bands);
        const int end = int(qint64(to.height) * (band + 1) / bands);
        RotationKernels::freeAngleRows(from, to, angle, background, first, end);
    });
}

quint32 ImageRotator::backgroundPixel(QImage::Format format) {
    if (format != pixelFormat_) {
        // The colour as the format stores it, opaque.
        QImage one(1, 1, format);
        one.fill(QColor::fromRgb(qRgb(qRed(background_), qGreen(background_), qBlue(background_))));
        std::memcpy(&pixel_, one.constBits(), sizeof pixel_);
        pixelFormat_ = format;
    }
    return pixel_;
}
