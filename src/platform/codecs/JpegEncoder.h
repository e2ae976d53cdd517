#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG encoding through libjpeg-turbo's TurboJPEG API. 32-bit pictures (Format_RGB32 and the
// ARGB32 formats, alpha ignored) are compressed straight from their bytes; other formats are
// converted to Format_RGB32 first. Baseline JPEG, accurate DCT, standard Huffman tables, a JFIF
// header and no other metadata. Unless told otherwise, chroma keeps its full resolution (4:4:4)
// at quality 100, where the highest quality is asked for, and is subsampled 4:2:0 below, as
// cjpeg does by default. The encoder keeps its compressor and output buffer between pictures,
// and one object is for one thread.
class JpegEncoder {
public:
    enum class Subsampling { ByQuality, Yuv444, Yuv422, Yuv420, Gray };

    JpegEncoder();
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    Subsampling subsampling() const { return subsampling_; }
    void setSubsampling(Subsampling subsampling) { subsampling_ = subsampling; }

    // Quality 1..100 (clamped). Empty on failure.
    QByteArray encode(const QImage& picture, int quality);

    // Writes the JPEG to path through a temporary file in the same folder that replaces path
    // only once it is complete and flushed to disk, so path never holds a partial file. On any
    // failure (no picture, no folder, no permission, disk full) nothing is left behind, an
    // existing file at path stays as it was, and the result is false.
    bool save(const QImage& picture, const QString& path, int quality);

    // Why the last call failed.
    const QString& errorString() const { return error_; }

private:
    // Compresses into buffer_; the JPEG is buffer_[0, size).
    bool compress(const QImage& picture, int quality, unsigned long& size);

    void* handle_ = nullptr;
    unsigned char* buffer_ = nullptr;
    unsigned long capacity_ = 0;
    Subsampling subsampling_ = Subsampling::ByQuality;
    QString error_;
};
