#pragma once

#include "player/media/PixelRows.h"

#include <QSize>
#include <QString>
#include <memory>

class FrameScaler;
struct AVFormatContext;
struct AVIndexEntry;
struct AVStream;

// Reads the uncompressed frames of an AVI video stream (24-bit BGR, rows bottom-up, each padded
// to 4 bytes) straight from the file into 32-bit pictures, a band of rows at a time: each band
// is converted while it is still in the processor's cache, and no frame-sized buffer is filled
// only to be read again. A frame drawn at another size is read straight into that copy. Reads
// never move a shared file position, so several threads may read bands of one frame at once.
class DibFrameReader {
public:
    // Where the bytes may come from: the disk, or only the page cache, so that a thread that
    // must not wait for the disk is told at once that they are not there.
    enum class Source { File, PageCache };

    // A reader for the stream when its frames are such rows; null for any other stream.
    static std::unique_ptr<DibFrameReader> open(const QString& path, const AVFormatContext* format,
                                                const AVStream* stream);
    ~DibFrameReader();
    DibFrameReader(const DibFrameReader&) = delete;
    DibFrameReader& operator=(const DibFrameReader&) = delete;

    // Where the rows of the frame that the index entry points at start in the file, once its
    // chunk proves to be one whole frame of this stream; -1 otherwise.
    qint64 rowsOf(const AVIndexEntry& entry, Source source = Source::File) const;
    // How many rows are read and converted at a time.
    int rowsPerPiece() const;
    // Converts picture rows [first, end) of the frame whose rows start at offset into picture,
    // which has the frame's size. False when the file holds fewer bytes than the rows, or
    // from the page cache when it does not hold them all.
    bool read(qint64 offset, const PixelRows& picture, int first, int end,
              Source source = Source::File) const;
    // The same into scaled (of size scaler.to()): the rows of the copy that scaler makes of the
    // frame that come from picture rows [first, end), converting only the rows the copy picks.
    // No picture of the frame's own size is made.
    bool readScaled(qint64 offset, const FrameScaler& scaler, const PixelRows& scaled, int first,
                    int end, Source source = Source::File) const;

private:
    DibFrameReader(int fd, QSize size, int stream);
    // Reads the pieces of file rows that hold picture rows [first, end), each one that
    // wanted(top, top + rows) takes, and hands it to use(piece, top, rows): the piece holds
    // picture rows [top, top + rows), starting with the bottom one.
    template <typename Wanted, typename Use>
    bool readPieces(qint64 offset, int first, int end, Source source, const Wanted& wanted,
                    const Use& use) const;

    int fd_;
    QSize size_;
    qint64 stride_;
    int stream_;
};
