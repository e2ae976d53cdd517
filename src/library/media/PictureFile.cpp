#include "library/media/PictureFile.h"

#include "platform/SafeSaveFile.h"
#include "platform/codecs/JpegDecoder.h"
#include "platform/codecs/JpegEncoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

namespace PictureFile {

namespace {

bool startsLikeJpeg(const QByteArray& bytes) {
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 &&
           uchar(bytes[2]) == 0xFF;
}

} // namespace

bool isJpegName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
           suffix == QLatin1String("jpe") || suffix == QLatin1String("jif");
}

QImage load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (startsLikeJpeg(file.peek(3))) {
        JpegDecoder decoder;
        QImage picture = decoder.decode(file.readAll());
        if (!picture.isNull()) {
            // The decoder reads pixels only; the orientation tag comes from Qt's header parser.
            const QImageIOHandler::Transformations turn = QImageReader(path).transformation();
            if (turn != QImageIOHandler::TransformationNone) {
                picture = picture.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                           turn.testFlag(QImageIOHandler::TransformationFlip));
                if (turn.testFlag(QImageIOHandler::TransformationRotate90))
                    picture = picture.transformed(QTransform().rotate(90));
            }
            return picture;
        }
    }
    file.close();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

bool hasWriterFor(const QString& path) {
    if (isJpegName(path))
        return true;
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    return !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format);
}

bool save(const QImage& picture, const QString& path, int jpegQuality, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (picture.isNull())
        return fail(QStringLiteral("There is no picture to write."));
    if (!hasWriterFor(path))
        return fail(QStringLiteral("No picture format is known by the extension \"%1\".")
                        .arg(QFileInfo(path).suffix()));
    if (isJpegName(path)) {
        JpegEncoder encoder;
        return encoder.save(picture, path, jpegQuality) || fail(encoder.errorString());
    }
    SafeSaveFile file(path);
    if (!file.open())
        return fail(file.errorString());
    QImageWriter writer(file.device(), QFileInfo(path).suffix().toLower().toLatin1());
    if (!writer.write(picture)) {
        file.cancel();
        return fail(writer.errorString());
    }
    return file.commit() || fail(file.errorString());
}

} // namespace PictureFile
