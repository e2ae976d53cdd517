#pragma once

#include <QFile>
#include <QString>
#include <vector>

// Lays out an AVI file of uncompressed 24-bit frames ("vids", handler "DIB ", BI_RGB, every
// frame a key frame) and keeps it readable at every moment.
//
// The file is a chain of RIFF segments of at most segmentBytes each: "AVI " first, with the
// headers and the legacy idx1 index after its frames, then "AVIX" ones (OpenDML). Each segment's
// movi list opens with its ix00 standard index, its room reserved for every frame the segment
// can take, and the indx super index in the stream header lists the segments, so any length
// stays seekable. avih counts the frames of the first segment, strh and dmlh all frames.
//
// While frames are appended, the segment and header sizes are brought up to date after each
// frame, and the open segment's ix00 entries and its super-index entry about once a second of
// video, so a file whose writer was killed still describes every frame that reached the disk,
// and readers that follow the indexes find all of them but the last second's.
// Once a write fails (disk full, file too large, device gone), or a frame would leave less than
// minimumFreeBytes free on the file system, nothing more is appended, and finish() still ends
// the file validly, giving up frames at the end if the indexes need room.
//
// Not thread-safe: one thread at a time.
class AviMuxer {
public:
    static constexpr qint64 defaultSegmentBytes = qint64(1) << 30;

    explicit AviMuxer(qint64 segmentBytes = defaultSegmentBytes, qint64 minimumFreeBytes = 0);
    ~AviMuxer();
    AviMuxer(const AviMuxer&) = delete;
    AviMuxer& operator=(const AviMuxer&) = delete;

    // Replaces any file at path with an empty AVI of this frame size and rate. On failure
    // nothing is left at path.
    bool open(const QString& path, int width, int height, int rate);
    bool isOpen() const { return file_.isOpen(); }

    // The pixel bytes of one frame and the whole chunk that carries it (header included).
    qint64 frameBytes() const { return frameBytes_; }
    qint64 chunkBytes() const { return frameBytes_ + 8; }
    // Writes the 8-byte header of a frame chunk in front of its pixel bytes.
    static void putChunkHeader(uchar* chunk, qint64 frameBytes);

    // Appends a chunk of chunkBytes() bytes that starts with putChunkHeader(). False once the
    // file takes no more frames (a failed write, or no room left in the super index).
    bool appendFrame(const uchar* chunk);
    bool stopped() const { return stopped_; }
    quint32 totalFrames() const { return totalFrames_; }

    // Writes the indexes and final headers and closes the file.
    void finish();

private:
    struct ClosedSegment {
        qint64 indexPos;
        quint32 indexBytes;
        quint32 frames;
    };
    struct OpenSegment {
        qint64 riffPos = 0;
        qint64 moviPos = 0;  // the "movi" code
        qint64 indexPos = 0; // its ix00 chunk, right after it; the frames follow the ix00
        quint32 frames = 0;
        quint32 indexed = 0; // frames whose ix00 entries are on disk
    };

    bool writeAt(qint64 pos, const char* data, qint64 length);
    bool writeAt(qint64 pos, const QByteArray& data) {
        return writeAt(pos, data.data(), data.size());
    }
    bool writeU32At(qint64 pos, quint32 value);
    bool roomForFrame() const;
    bool writeHeader();
    bool writeProgress();
    bool writeSegmentTrailer();
    bool writeIndexEntries();
    bool writeOpenSegmentEntry();
    QByteArray reservedIndex(qint64 moviPos) const;
    qint64 reservedIndexBytes() const;
    bool writeSuperIndex();
    bool writeFinalCounts();
    bool startNextSegment();
    void closeOpenSegment();
    void dropFrames(quint32 count);

    bool firstSegment() const { return closed_.empty(); }
    qint64 frameEnd(quint32 frames) const {
        return current_.indexPos + reservedIndexBytes() + qint64(frames) * chunkBytes();
    }
    qint64 trailerBytes(quint32 frames) const;
    qint64 superIndexCapacityFor(const QString& path) const;

    QFile file_;
    qint64 segmentBytes_;
    qint64 minimumFreeBytes_;
    int width_ = 0;
    int height_ = 0;
    int rate_ = 0;
    qint64 frameBytes_ = 0;
    qint64 superIndexCapacity_ = 0;
    quint32 indexCapacity_ = 0; // ix00 entries, and so frames, per segment

    // Where the fields that change live in the first segment's header.
    qint64 avihFlagsPos_ = 0;
    qint64 avihFramesPos_ = 0;
    qint64 strhLengthPos_ = 0;
    qint64 indxPos_ = 0; // data of the indx chunk
    qint64 dmlhFramesPos_ = 0;

    std::vector<ClosedSegment> closed_;
    OpenSegment current_;
    bool segmentOpen_ = false;
    qint64 closedEnd_ = 0; // end of the last closed segment
    quint32 firstSegmentFrames_ = 0;
    quint32 totalFrames_ = 0;
    bool stopped_ = false;
};
