#include "library/media/ClipboardImage.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>

namespace ClipboardImage {

QByteArray bmpBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture))
        return {};
    return bytes;
}

QMimeData* mimeData(const QImage& picture) {
    auto* data = new QMimeData;
    data->setImageData(picture);
    const QByteArray bmp = bmpBytes(picture);
    if (!bmp.isEmpty())
        data->setData(QLatin1String(bmpMimeType), bmp);
    return data;
}

void copy(const QImage& picture) {
    if (picture.isNull())
        return;
    QGuiApplication::clipboard()->setMimeData(mimeData(picture));
}

} // namespace ClipboardImage
