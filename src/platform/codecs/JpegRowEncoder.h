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

    // From now on row may be called from several threads at once, each row once and in no
    // particular order, and may wait there for its row to be ready (it is not called on Qt's
    // common pool). The rows are then turned into the JPEG's colours on threads of the
    // encoder's own while it compresses the rows above them; the bytes are the same. Rows in
    // formats libjpeg does not read, and grey rows, are still asked for in order on this thread.
    void setRowsFromSeveralThreads(bool several) { severalThreads_ = several; }

private:
    QString error_;
    bool severalThreads_ = false;
};
