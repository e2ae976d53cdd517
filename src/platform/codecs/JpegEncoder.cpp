#include "platform/codecs/JpegEncoder.h"

#include "platform/SafeSaveFile.h"

#include <algorithm>
#include <climits>
#include <turbojpeg.h>

namespace {

int tjSubsampling(JpegEncoder::Subsampling subsampling, int quality) {
    switch (subsampling) {
    case JpegEncoder::Subsampling::ByQuality:
        return quality >= 100 ? TJSAMP_444 : TJSAMP_420;
    case JpegEncoder::Subsampling::Yuv444:
        return TJSAMP_444;
    case JpegEncoder::Subsampling::Yuv422:
        return TJSAMP_422;
    case JpegEncoder::Subsampling::Gray:
        return TJSAMP_GRAY;
    case JpegEncoder::Subsampling::Yuv420:
        break;
    }
    return TJSAMP_420;
}

// QImage's 32-bit formats hold one native-endian 0xAARRGGBB word per pixel.
constexpr int nativeArgbLayout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;

int tjPixelFormat(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return nativeArgbLayout;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        return TJPF_RGBX;
    case QImage::Format_RGB888:
        return TJPF_RGB;
    case QImage::Format_BGR888:
        return TJPF_BGR;
    case QImage::Format_Grayscale8:
        return TJPF_GRAY;
    default:
        return -1;
    }
}

} // namespace

JpegEncoder::JpegEncoder()
    : handle_(tjInitCompress()) {}

JpegEncoder::~JpegEncoder() {
    if (buffer_)
        tjFree(buffer_);
    if (handle_)
        tjDestroy(handle_);
}

bool JpegEncoder::compress(const QImage& picture, int quality, unsigned long& size) {
    error_.clear();
    if (!handle_) {
        error_ = QStringLiteral("The JPEG compressor could not be created");
        return false;
    }
    if (picture.isNull()) {
        error_ = QStringLiteral("There is no picture to compress");
        return false;
    }
    int pixelFormat = tjPixelFormat(picture.format());
    QImage converted;
    if (pixelFormat < 0) {
        converted = picture.convertToFormat(QImage::Format_RGB32);
        pixelFormat = nativeArgbLayout;
    }
    const QImage& source = converted.isNull() ? picture : converted;
    quality = std::clamp(quality, 1, 100);
    int subsampling = tjSubsampling(subsampling_, quality);
    // A grey picture carries no chroma to keep; the reverse needs three channels.
    if (pixelFormat == TJPF_GRAY)
        subsampling = TJSAMP_GRAY;

    // The worst case for the size, so the library never reallocates behind our back.
    const unsigned long needed = tjBufSize(source.width(), source.height(), subsampling);
    if (needed == static_cast<unsigned long>(-1) || needed > INT_MAX) {
        error_ = QStringLiteral("The picture is too large for JPEG");
        return false;
    }
    if (needed > capacity_) {
        if (buffer_)
            tjFree(buffer_);
        buffer_ = tjAlloc(int(needed));
        capacity_ = buffer_ ? needed : 0;
        if (!buffer_) {
            error_ = QStringLiteral("Out of memory for the JPEG");
            return false;
        }
    }
    size = capacity_;
    const int flags = TJFLAG_NOREALLOC | TJFLAG_ACCURATEDCT;
    if (tjCompress2(handle_, source.constBits(), source.width(), int(source.bytesPerLine()),
                    source.height(), pixelFormat, &buffer_, &size, subsampling, quality,
                    flags) != 0) {
        error_ = QString::fromLocal8Bit(tjGetErrorStr2(handle_));
        return false;
    }
    return true;
}

QByteArray JpegEncoder::encode(const QImage& picture, int quality) {
    unsigned long size = 0;
    if (!compress(picture, quality, size))
        return {};
    return QByteArray(reinterpret_cast<const char*>(buffer_), qsizetype(size));
}

bool JpegEncoder::save(const QImage& picture, const QString& path, int quality) {
    unsigned long size = 0;
    if (!compress(picture, quality, size))
        return false;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(buffer_), qsizetype(size));
    return SafeSaveFile::save(path, bytes, &error_);
}
