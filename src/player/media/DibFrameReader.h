#pragma once

#include "player/media/PixelRows.h"

class FrameScaler;

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

struct AVFormatContext;
struct AVIndexEntry;
struct AVStream;

// Reads the uncompressed frames of an AVI video stream (24-bit BGR, rows bottom-up, each padded
// to 4 bytes) straight from the file into 32-bit pictures, a band of rows at a time: each band
// is converted while it is still in the processor's cache, and no frame-sized buffer is filled
// only to be read again. Reads never move a shared file position, so several threads may read
// bands of one frame at once.
class DibFrameReader {
public:
    // Where the bytes may come from: the disk, or only the page cache, so that a thread that
    // must not wait for the disk is told at once that they are not there.
    enum class Source { File, PageCache };

    // Called with picture rows [first, end) once they hold their pixels, on the reading thread.
    using RowsDone = std::function<void(int first, int end)>;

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
    bool read(qint64 offset, const PixelRows& picture, int first, int end, const RowsDone& done,
              Source source = Source::File) const;
    // Fills scaled (of size scaler.to()) with the copy that scaler makes of the frame whose rows
    // start at offset, converting only the rows that the copy picks: no picture of the frame's
    // own size is made. False when the file holds fewer bytes than the rows.
    bool readScaled(qint64 offset, const FrameScaler& scaler, const PixelRows& scaled) const;

private:
    DibFrameReader(int fd, QSize size, int stream);

    int fd_;
    QSize size_;
    qint64 stride_;
    int stream_;
};
