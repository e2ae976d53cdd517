#pragma once

#include "library/avi/AviMuxer.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class AviFrameQueue;
class DibFrameConverter;
class QImage;

// Records pictures into an uncompressed AVI file (see AviMuxer for the layout).
//
// open(), writeFrame() and close() are called on one thread, the one that owns the pictures.
// writeFrame() converts the picture there, into a reusable buffer, and leaves the disk to a
// thread of the writer's own, so the caller never waits for the disk. When the disk falls
// behind and every buffer (queueBytes in all, at least two) is still waiting to be written,
// the frame is skipped: the recording keeps its pace with fewer frames, and memory stays
// bounded. After a failed write (a full disk, a file that cannot grow), or once the file system's
// free space would fall below minimumFreeBytes, nothing more is written, frames are skipped
// silently and stopped() tells so.
// close() waits for the buffered frames (queueBytes at most) to reach the file and finishes it.
class AviWriter {
public:
    struct Limits {
        qint64 segmentBytes = AviMuxer::defaultSegmentBytes;
        qint64 queueBytes = qint64(64) << 20;
        // Room the recording leaves free for the rest of the system.
        qint64 minimumFreeBytes = qint64(256) << 20;
    };

    AviWriter();
    explicit AviWriter(Limits limits);
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Replaces any file at path. Every frame is width × height pixels at rate frames a second.
    bool open(const QString& path, int width, int height, int rate);
    bool isOpen() const { return open_; }

    // Appends the picture as the next frame. A picture of another size is centred on the frame
    // (cut off or framed in black), a null one gives a black frame, and one in another format
    // than 32-bit RGB is converted first. Does nothing unless open.
    void writeFrame(const QImage& image);

    void close();

    // The file takes no more frames; close() still ends it validly.
    bool stopped() const { return stopped_.load(); }

    // Frames in the file so far, and frames skipped (the disk behind, or a failed write).
    qint64 framesWritten() const { return written_.load(); }
    qint64 framesDropped() const { return dropped_.load(); }

private:
    void writeLoop();

    Limits limits_;
    std::unique_ptr<AviMuxer> muxer_;
    std::unique_ptr<DibFrameConverter> converter_;
    std::unique_ptr<AviFrameQueue> queue_;
    std::thread writer_;
    std::atomic<bool> stopped_ = false;
    std::atomic<qint64> written_ = 0;
    std::atomic<qint64> dropped_ = 0;
    bool open_ = false;
};
