#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// Writes a JPEG file from rows handed over top to bottom, so that the rows need not exist all at
// once: the encoder asks for each group of rows it compresses together (8 or 16 rows) just
// before compressing them. For the same pixels and quality the file is byte for byte the one
// JpegEncoder writes with its chroma chosen by quality: baseline, accurate DCT, standard Huffman
// tables, a JFIF header, 4:4:4 at quality 100 and 4:2:0 below, grey for a grey picture. The
// file goes through SafeSaveFile. One object is for one thread.
class JpegRowEncoder {
public:
    // Row y of the picture, width pixels in the format given; it must stay readable until the
    // file is written.
    using RowSource = std::function<const uchar*(int y)>;

    // Quality 1..100 (clamped). On any failure (an empty size, no folder, no permission, a full
    // disk) nothing is left behind, an existing file at path stays as it was, and the result
    // is false; the rows asked for until then have been asked for.
    bool save(QSize size, QImage::Format format, const RowSource& row, const QString& path,
              int quality);

    // Why the last call failed.
    const QString& errorString() const { return error_; }

private:
    QString error_;
};
