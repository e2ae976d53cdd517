#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// JPEG decoding through libjpeg-turbo's TurboJPEG API into Format_RGB32 pictures, written
// straight into the picture's rows. Colour, grey and (through Qt's reader) CMYK files are read;
// a file that is damaged but readable up to a point gives what could be read (the rest grey),
// as viewers do. Pictures larger than Qt's image allocation limit are refused. One object keeps
// one decompressor and is for one thread.
class JpegDecoder {
public:
    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // With a valid bound, decodes at the smallest of the decoder's own scales (down to 1/8) that
    // still gives at least the picture's size fitted into bound, keeping its aspect; the caller
    // scales the rest of the way. This makes thumbnails of large photos cheap. Null on failure.
    QImage decode(const QByteArray& data, QSize bound = QSize());
    QImage load(const QString& path, QSize bound = QSize());

    // The size stored in the JPEG header, or an invalid size.
    QSize imageSize(const QByteArray& data);

    // Why the last call failed, or the warning of a damaged file that still gave a picture.
    const QString& errorString() const { return error_; }

private:
    QImage decodeThroughQt(const QByteArray& data);

    void* handle_ = nullptr;
    QString error_;
};
