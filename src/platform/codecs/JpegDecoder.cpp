#include "platform/codecs/JpegDecoder.h"

#include <QFile>
#include <QImageReader>
#include <turbojpeg.h>

namespace {

constexpr int nativeArgbLayout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;

// The smallest scale not below 1/8 whose result still covers wanted in both directions.
tjscalingfactor scaleFor(QSize full, QSize wanted) {
    tjscalingfactor best{1, 1};
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    if (!factors || wanted.isEmpty())
        return best;
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom || qint64(f.num) * best.denom >= qint64(best.num) * f.denom)
            continue;
        if (TJSCALED(full.width(), f) >= wanted.width() &&
            TJSCALED(full.height(), f) >= wanted.height())
            best = f;
    }
    return best;
}

bool withinAllocationLimit(QSize size) {
    const qint64 limitMb = QImageReader::allocationLimit();
    return limitMb <= 0 || qint64(size.width()) * size.height() * 4 <= limitMb * 1024 * 1024;
}

} // namespace

JpegDecoder::JpegDecoder()
    : handle_(tjInitDecompress()) {}

JpegDecoder::~JpegDecoder() {
    if (handle_)
        tjDestroy(handle_);
}

QSize JpegDecoder::imageSize(const QByteArray& data) {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (!handle_ ||
        tjDecompressHeader3(handle_, reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<unsigned long>(data.size()), &width, &height, &subsampling,
                            &colourspace) != 0)
        return {};
    return {width, height};
}

QImage JpegDecoder::decode(const QByteArray& data, QSize bound) {
    error_.clear();
    if (!handle_) {
        error_ = QStringLiteral("The JPEG decompressor could not be created");
        return {};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto length = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (data.isEmpty() || tjDecompressHeader3(handle_, bytes, length, &width, &height, &subsampling,
                                              &colourspace) != 0) {
        error_ = data.isEmpty() ? QStringLiteral("No data")
                                : QString::fromLocal8Bit(tjGetErrorStr2(handle_));
        return {};
    }
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK)
        return decodeThroughQt(data);

    const QSize full(width, height);
    const QSize wanted = bound.isValid() ? full.scaled(bound, Qt::KeepAspectRatio) : QSize();
    const tjscalingfactor scale = scaleFor(full, wanted);
    const QSize size(TJSCALED(width, scale), TJSCALED(height, scale));
    if (!withinAllocationLimit(size)) {
        error_ = QStringLiteral("The picture is too large");
        return {};
    }
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) {
        error_ = QStringLiteral("Out of memory for the picture");
        return {};
    }
    // The decoder fills the X byte with 0xff, which is what Format_RGB32 wants.
    const int flags = TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle_, bytes, length, picture.bits(), size.width(),
                      int(picture.bytesPerLine()), size.height(), nativeArgbLayout, flags) != 0) {
        error_ = QString::fromLocal8Bit(tjGetErrorStr2(handle_));
        if (tjGetErrorCode(handle_) != TJERR_WARNING)
            return {};
    }
    return picture;
}

QImage JpegDecoder::load(const QString& path, QSize bound) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return {};
    }
    return decode(file.readAll(), bound);
}

QImage JpegDecoder::decodeThroughQt(const QByteArray& data) {
    QImage picture = QImage::fromData(data, "JPEG");
    if (picture.isNull()) {
        error_ = QStringLiteral("The JPEG could not be read");
        return {};
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}
