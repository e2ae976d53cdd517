#pragma once

#include "player/media/DibFrameReader.h"
#include "player/media/FrameTiming.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BandWorkers;
class FrameScaler;

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// The first video stream of a file, decoded frame by frame into 32-bit pictures (QImage's RGB32)
// at the video's own size. Frames are numbered from 0 in presentation order, and the frame asked
// for is the frame given: a seek goes to the key frame at or before it and decodes forward, and
// reading simply goes on when the frame asked for is the next one. An AVI file holds a frame that
// repeats the picture before it (one a recorder dropped) as an empty chunk; such a frame is given
// as itself, with that picture. Uncompressed AVI frames are read straight from the file into the
// picture, band by band; other frames go through FFmpeg.
//
// Opened on one thread, then used by one thread at a time.
class VideoDecoder {
public:
    // Throws MediaError, saying why, when the file cannot be opened or holds no video frames
    // that can be decoded.
    explicit VideoDecoder(const QString& path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    QSize size() const { return size_; }
    const FrameTiming& timing() const { return timing_; }

    // Decodes frame into picture, reusing the picture's pixels when it is one that decode made,
    // of the right size and not shared. Returns the number of the frame given: frame itself, a
    // later one only when the file lacks it, or -1 when nothing can be read (a read error, a file
    // that shrank). Given workers, an uncompressed frame's rows are shared out among their bands.
    int decode(int frame, QImage& picture, BandWorkers* workers = nullptr);
    // The same for a thread that must not wait for the disk: frame when it is an uncompressed
    // frame whose bytes are all in the page cache already, else -1 at once, the picture's pixels
    // then left undefined.
    int decodeCached(int frame, QImage& picture, BandWorkers* workers);
    // Decodes frame straight into drawn as the copy that scaler (from size()) makes of its
    // picture, when the frame is an uncompressed one in the file: only the rows that the copy
    // picks are converted, and no picture of the frame's own size is made. Returns the frame
    // given as decode does (from the page cache only, -1 when it does not hold the frame's
    // bytes); none when the frame is not such a one, and decode must make its picture.
    std::optional<int> decodeScaled(int frame, QImage& drawn, const FrameScaler& scaler,
                                    BandWorkers* workers, DibFrameReader::Source source);

private:
    struct Deleters {
        void operator()(AVFormatContext* p) const;
        void operator()(AVCodecContext* p) const;
        void operator()(AVPacket* p) const;
        void operator()(AVFrame* p) const;
        void operator()(SwsContext* p) const;
    };

    // The frame whose picture frame shows: itself, or for an AVI frame without a picture of its
    // own the last one before it with one (itself when there is none before: decoding it then
    // gives the first picture after it).
    int pictureOf(int frame) const;
    // decode, for a frame with a picture of its own.
    int decodePicture(int frame, QImage& picture, BandWorkers* workers);
    bool readsOnTo(int frame) const;
    // Goes to the key frame at or before timestamp.
    bool seekTo(qint64 timestamp);
    // The timestamp of the key frame before the one at or before timestamp; -1 when none.
    qint64 keyFrameBefore(qint64 timestamp) const;
    // Hands the decoder the next packet of the stream, or the end of the stream once.
    bool feed();
    // Gives a packet of a stream with a colour table the table, as each packet after a seek
    // needs it; false when there is no memory for it.
    bool withPalette(AVPacket* packet) const;
    qint64 timestampOf(int frame) const;
    int frameOf(const AVFrame* frame) const;
    int frameAt(qint64 timestamp) const;
    void convert(const AVFrame* frame, QImage& picture);
    // Reads frame's rows straight from the file: 1 when done, 0 when the frame is not one whole
    // uncompressed frame there, -1 when the file ends before its rows do (or, from the page
    // cache only, when it does not hold them all).
    int readDib(int frame, QImage& picture, BandWorkers* workers, DibFrameReader::Source source);
    // Calls read(first, end) for pieces of the frame's rows that together make all of them,
    // shared out among the workers' bands when given; false once a call fails.
    bool readPieces(BandWorkers* workers,
                    const std::function<bool(int first, int end)>& read) const;
    // Where frame's rows start in the file, once its index entry proves to be one whole
    // uncompressed frame; -1 otherwise.
    qint64 dibRowsOf(int frame, DibFrameReader::Source source) const;

    std::unique_ptr<AVFormatContext, Deleters> format_;
    std::unique_ptr<AVCodecContext, Deleters> codec_;
    std::unique_ptr<AVPacket, Deleters> packet_;
    std::unique_ptr<AVFrame, Deleters> frame_;
    std::unique_ptr<SwsContext, Deleters> convert_;
    std::unique_ptr<DibFrameReader> dib_;
    int stream_ = -1;
    int timeBaseNum_ = 1;
    int timeBaseDen_ = 1;
    qint64 startPts_ = 0;
    bool intraOnly_ = false;
    bool avi_ = false;
    // An AVI file, which keeps no presentation times, of a codec that may hand pictures on in
    // another order than it takes them.
    bool reordersUntimed_ = false;
    QList<quint32> palette_; // of a stream with a colour table, AVPALETTE_SIZE bytes
    QSize size_;
    FrameTiming timing_;
    int next_ = -1;         // the frame the decoder gives next, -1 when not known
    bool draining_ = false; // the end of the stream was handed to the decoder
};
