#include "platform/thumbs/ThumbnailCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace ThumbnailCodec {

namespace {
// Thumbnails are small; this keeps them around 4 KB with no visible blocks.
constexpr int jpegQuality = 85;
} // namespace

QByteArray encode(const QImage& thumbnail) {
    if (thumbnail.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    // JPEG has no alpha: flatten onto white rather than letting transparent pixels turn black.
    QImage opaque = thumbnail;
    if (thumbnail.hasAlphaChannel()) {
        opaque = QImage(thumbnail.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, thumbnail);
    }
    if (!writer.write(opaque))
        return {};
    return bytes;
}

QImage decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QImage image;
    if (!image.loadFromData(bytes, "JPEG"))
        return {};
    return image;
}

QImage scaledToFit(const QImage& picture, QSize box) {
    if (picture.isNull() || box.isEmpty())
        return {};
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // A camera frame is many times the box: a cheap pass down to twice the box first keeps the
    // smooth pass small without visible loss.
    QImage source = picture;
    const QSize twice = box * 2;
    if (picture.width() > twice.width() * 2 || picture.height() > twice.height() * 2)
        source = picture.scaled(twice, Qt::KeepAspectRatio, Qt::FastTransformation);
    return source.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage readThumbnail(const QString& path, QSize box) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    return scaledToFit(image, box);
}

} // namespace ThumbnailCodec
