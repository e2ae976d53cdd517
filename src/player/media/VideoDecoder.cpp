#include "player/media/VideoDecoder.h"

#include "platform/image/BandWorkers.h"
#include "player/media/AviFormatChunk.h"
#include "player/media/AviFrameIndex.h"
#include "player/media/DibFrameReader.h"
#include "player/media/FrameScaler.h"
#include "player/media/MediaError.h"
#include "player/media/PixelRows.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <libyuv/convert_argb.h>
#include <limits>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// The frames a container other than AVI says it holds. A header may claim any count: beyond
// what an int holds it is taken as the most, which no playable length reaches.
int declaredFrames(const AVFormatContext* format, const AVStream* stream, AVRational rate) {
    constexpr int most = std::numeric_limits<int>::max();
    if (stream->nb_frames > 0)
        return int(std::min<int64_t>(stream->nb_frames, most));
    const double seconds = stream->duration != AV_NOPTS_VALUE
                               ? stream->duration * av_q2d(stream->time_base)
                               : double(format->duration) / AV_TIME_BASE;
    if (!(seconds > 0))
        return 0;
    return int(std::min(std::floor(seconds * av_q2d(rate)), double(most)));
}

// The largest picture played, in pixels (8192 × 8192): each one is held several times over on
// its way to the screen, and a header claiming more is not a recording of a microscope.
constexpr qint64 maximumPixels = qint64(1) << 26;

// swscale converts rows in blocks of up to 16 pixels: into a row that is not a multiple of 64
// bytes long it writes past the row's end, or stops short and leaves its last pixels as they
// were. FFmpeg's own frames pad their rows to 64 bytes.
constexpr qsizetype rowAlignment = 64;

// An RGB32 picture that swscale can write whole, in place.
QImage convertiblePicture(int width, int height) {
    const qsizetype stride =
        (qsizetype(width) * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
    void* pixels = std::aligned_alloc(rowAlignment, size_t(stride * height));
    if (!pixels)
        return QImage();
    return QImage(
        static_cast<uchar*>(pixels), width, height, stride, QImage::Format_RGB32,
        [](void* p) { std::free(p); }, pixels);
}

bool convertibleInPlace(const QImage& picture, QSize size) {
    return picture.size() == size && picture.format() == QImage::Format_RGB32 &&
           picture.bytesPerLine() % rowAlignment == 0 && picture.isDetached();
}

} // namespace

void VideoDecoder::Deleters::operator()(AVFormatContext* p) const {
    avformat_close_input(&p);
}
void VideoDecoder::Deleters::operator()(AVCodecContext* p) const {
    avcodec_free_context(&p);
}
void VideoDecoder::Deleters::operator()(AVPacket* p) const {
    av_packet_free(&p);
}
void VideoDecoder::Deleters::operator()(AVFrame* p) const {
    av_frame_free(&p);
}
void VideoDecoder::Deleters::operator()(SwsContext* p) const {
    sws_freeContext(p);
}

VideoDecoder::VideoDecoder(const QString& path) {
    av_log_set_level(AV_LOG_ERROR);
    const QString name = QFileInfo(path).fileName();
    const auto failure = [&name](const QString& why) {
        return MediaError(QStringLiteral("Cannot play \"%1\": %2.").arg(name, why));
    };

    AVFormatContext* format = nullptr;
    if (const int r =
            avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr);
        r < 0)
        throw failure(MediaError::avText(r));
    format_.reset(format);
    if (const int r = avformat_find_stream_info(format, nullptr); r < 0)
        throw failure(MediaError::avText(r));

    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ == AVERROR_DECODER_NOT_FOUND)
        throw failure(QStringLiteral("there is no decoder for its video"));
    if (stream_ < 0)
        throw failure(QStringLiteral("it holds no video"));
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != stream_)
            format->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = format->streams[stream_];

    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0)
        throw failure(MediaError::avText(AVERROR(ENOMEM)));
    if (const int r = avcodec_open2(codec_.get(), codec, nullptr); r < 0)
        throw failure(MediaError::avText(r));
    size_ = QSize(codec_->width, codec_->height);
    if (size_.isEmpty())
        throw failure(QStringLiteral("its picture has no size"));
    if (qint64(size_.width()) * size_.height() > maximumPixels)
        throw failure(QStringLiteral("its picture is too large (%1 × %2)")
                          .arg(size_.width())
                          .arg(size_.height()));
    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    if (!packet_ || !frame_)
        throw failure(MediaError::avText(AVERROR(ENOMEM)));

    timeBaseNum_ = stream->time_base.num;
    timeBaseDen_ = stream->time_base.den;
    startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec_->codec_id);
    intraOnly_ = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);

    // An AVI stream counts one frame per time-base unit; its frames are the ones in the file.
    avi_ = qstrcmp(format->iformat->name, "avi") == 0;
    reordersUntimed_ = avi_ && descriptor && (descriptor->props & AV_CODEC_PROP_REORDER);
    const AVRational rate =
        avi_ ? av_inv_q(stream->time_base) : av_guess_frame_rate(format, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        throw failure(QStringLiteral("its frame rate is not known"));
    int frames = 0;
    if (avi_) {
        const AviFrameIndex::Frames found = AviFrameIndex::complete(stream, path, intraOnly_);
        startPts_ = found.first;
        frames = found.count;
    } else {
        frames = declaredFrames(format, stream, rate);
    }
    if (frames <= 0)
        throw failure(QStringLiteral("it holds no frames"));
    timing_ = FrameTiming(rate.num, rate.den, frames);
    // Positions are 32-bit milliseconds, as the window's track bar takes them.
    if (timing_.lengthMs() > std::numeric_limits<int>::max())
        throw failure(QStringLiteral("it lasts more than 24 days"));
    dib_ = DibFrameReader::open(path, format, stream);
    // FFmpeg gives the table with the first packet it reads, which finding the stream's
    // parameters has already read: a frame decoded after that, or after a seek, would take the
    // decoder's made-up colours.
    if (avi_)
        palette_ = AviFormatChunk::palette(stream->codecpar);
}

VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::decode(int frame, QImage& picture, BandWorkers* workers) {
    if (frame < 0 || frame >= timing_.frameCount())
        return -1;
    const int own = pictureOf(frame);
    const int given = decodePicture(own, picture, workers);
    // A picture from its own one up to frame is the one frame shows.
    return given >= own && given <= frame ? frame : given;
}

int VideoDecoder::decodePicture(int frame, QImage& picture, BandWorkers* workers) {
    if (dib_) {
        if (const int read = readDib(frame, picture, workers, DibFrameReader::Source::File);
            read != 0)
            return read > 0 ? frame : -1;
    }
    bool sought = false;
    if (!readsOnTo(frame)) {
        if (!seekTo(timestampOf(frame)))
            return -1;
        sought = true;
    }
    for (;;) {
        const int r = avcodec_receive_frame(codec_.get(), frame_.get());
        if (r == 0) {
            const int given = frameOf(frame_.get());
            // A frame shown before the key frame that a seek went to, but stored after it,
            // needs the pictures before that key frame: the seek goes one key frame further back.
            // So does a first picture that only the end of the file handed on, which comes
            // without a time.
            const bool unplaced = frame_->best_effort_timestamp == AV_NOPTS_VALUE || given > frame;
            if (std::exchange(sought, false) && unplaced && reordersUntimed_) {
                if (const qint64 earlier = keyFrameBefore(timestampOf(frame)); earlier >= 0) {
                    av_frame_unref(frame_.get());
                    if (!seekTo(earlier))
                        return -1;
                    continue;
                }
            }
            next_ = given + 1;
            if (given >= frame)
                convert(frame_.get(), picture);
            av_frame_unref(frame_.get());
            if (given >= frame)
                return given;
        } else if (r != AVERROR(EAGAIN) || !feed()) {
            next_ = -1;
            return -1;
        }
    }
}

int VideoDecoder::decodeCached(int frame, QImage& picture, BandWorkers* workers) {
    if (!dib_ || frame < 0 || frame >= timing_.frameCount())
        return -1;
    return readDib(pictureOf(frame), picture, workers, DibFrameReader::Source::PageCache) > 0
               ? frame
               : -1;
}

int VideoDecoder::pictureOf(int frame) const {
    if (!avi_)
        return frame;
    // FFmpeg leaves an empty chunk out of its index, and the index of a recording's tail keeps
    // it with no bytes: either way, the frame's picture is that of the last frame before it that
    // holds one, key frame or not.
    AVStream* stream = format_->streams[stream_];
    const qint64 timestamp = timestampOf(frame);
    const int found =
        av_index_search_timestamp(stream, timestamp, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    for (int at = found; at >= 0; --at) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, at);
        if (entry->size > 0)
            return entry->timestamp == timestamp ? frame : frameAt(entry->timestamp);
    }
    return frame;
}

bool VideoDecoder::readsOnTo(int frame) const {
    if (next_ < 0 || frame < next_ || draining_)
        return false;
    if (frame == next_)
        return true;
    // Frames that decode on their own are sought directly; others read on while the key frame
    // they need is already behind.
    if (intraOnly_)
        return false;
    AVStream* stream = format_->streams[stream_];
    const int key = av_index_search_timestamp(stream, timestampOf(frame), AVSEEK_FLAG_BACKWARD);
    if (key < 0)
        return frame - next_ < timing_.rateNum() / timing_.rateDen() + 1;
    const AVIndexEntry* entry = avformat_index_get_entry(stream, key);
    return entry && entry->timestamp < timestampOf(next_);
}

bool VideoDecoder::seekTo(qint64 timestamp) {
    next_ = -1;
    draining_ = false;
    if (av_seek_frame(format_.get(), stream_, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(codec_.get());
    return true;
}

qint64 VideoDecoder::keyFrameBefore(qint64 timestamp) const {
    AVStream* stream = format_->streams[stream_];
    const int key = av_index_search_timestamp(stream, timestamp, AVSEEK_FLAG_BACKWARD);
    if (key <= 0)
        return -1;
    const int earlier = av_index_search_timestamp(
        stream, avformat_index_get_entry(stream, key)->timestamp - 1, AVSEEK_FLAG_BACKWARD);
    return earlier >= 0 ? avformat_index_get_entry(stream, earlier)->timestamp : -1;
}

bool VideoDecoder::feed() {
    for (;;) {
        if (draining_)
            return false;
        if (av_read_frame(format_.get(), packet_.get()) < 0) {
            draining_ = true;
            return avcodec_send_packet(codec_.get(), nullptr) == 0;
        }
        const bool ours = packet_->stream_index == stream_;
        const int sent = ours && withPalette(packet_.get())
                             ? avcodec_send_packet(codec_.get(), packet_.get())
                             : -1;
        av_packet_unref(packet_.get());
        // A packet the decoder refuses is skipped, as a damaged frame of a long file should be.
        if (sent == 0)
            return true;
    }
}

bool VideoDecoder::withPalette(AVPacket* packet) const {
    if (palette_.isEmpty() || av_packet_get_side_data(packet, AV_PKT_DATA_PALETTE, nullptr))
        return true;
    uint8_t* table = av_packet_new_side_data(packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
    if (!table)
        return false;
    std::memcpy(table, palette_.constData(), AVPALETTE_SIZE);
    return true;
}

qint64 VideoDecoder::timestampOf(int frame) const {
    const AVRational perFrame{timing_.rateDen(), timing_.rateNum()};
    return startPts_ + av_rescale_q(frame, perFrame, AVRational{timeBaseNum_, timeBaseDen_});
}

int VideoDecoder::frameOf(const AVFrame* frame) const {
    const qint64 pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
        return next_ >= 0 ? next_ : 0;
    // AVI keeps no presentation times. FFmpeg stamps a picture with the decoding time of the
    // packet that made the decoder hand it on, which comes as many packets after the picture's
    // own as the decoder holds pictures back to put them in order.
    return frameAt(pts) - (reordersUntimed_ ? codec_->has_b_frames : 0);
}

int VideoDecoder::frameAt(qint64 timestamp) const {
    const AVRational perFrame{timing_.rateDen(), timing_.rateNum()};
    return int(av_rescale_q_rnd(timestamp - startPts_, AVRational{timeBaseNum_, timeBaseDen_},
                                perFrame, AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX)));
}

void VideoDecoder::convert(const AVFrame* frame, QImage& picture) {
    const int width = frame->width;
    const int height = frame->height;
    if (!convertibleInPlace(picture, QSize(width, height)))
        picture = convertiblePicture(width, height);
    if (picture.isNull())
        return;
    // 24-bit BGR, FFmpeg's most common uncompressed frame, is libyuv's RGB24; a bottom-up frame
    // comes with a negative line size, which libyuv walks as it stands.
    if (frame->format == AV_PIX_FMT_BGR24 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        libyuv::RGB24ToARGB(frame->data[0], frame->linesize[0], picture.bits(),
                            int(picture.bytesPerLine()), width, height);
        return;
    }
    // RGB32 is one native-endian 32-bit word a pixel, alpha on top, as FFmpeg's RGB32 is.
    convert_.reset(sws_getCachedContext(convert_.release(), width, height,
                                        AVPixelFormat(frame->format), width, height,
                                        AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!convert_) {
        picture.fill(Qt::black);
        return;
    }
    uint8_t* target[4] = {picture.bits(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(convert_.get(), frame->data, frame->linesize, 0, height, target, targetStride);
}

qint64 VideoDecoder::dibRowsOf(int frame, DibFrameReader::Source source) const {
    AVStream* stream = format_->streams[stream_];
    const qint64 timestamp = timestampOf(frame);
    const int at = av_index_search_timestamp(stream, timestamp, AVSEEK_FLAG_ANY);
    const AVIndexEntry* entry = at >= 0 ? avformat_index_get_entry(stream, at) : nullptr;
    return entry && entry->timestamp == timestamp ? dib_->rowsOf(*entry, source) : -1;
}

std::optional<int> VideoDecoder::decodeScaled(int frame, QImage& drawn, const FrameScaler& scaler,
                                              BandWorkers* workers, DibFrameReader::Source source) {
    if (!dib_ || frame < 0 || frame >= timing_.frameCount() || scaler.from() != size_ ||
        scaler.to().isEmpty())
        return std::nullopt;
    const qint64 offset = dibRowsOf(pictureOf(frame), source);
    if (offset < 0)
        return source == DibFrameReader::Source::File ? std::nullopt : std::optional(-1);
    next_ = -1;
    if (drawn.size() != scaler.to() || drawn.format() != QImage::Format_RGB32)
        drawn = QImage(scaler.to(), QImage::Format_RGB32);
    if (drawn.isNull())
        return std::nullopt;
    const PixelRows rows = PixelRows::of(drawn);
    const auto readPiece = [&](int first, int end) {
        return dib_->readScaled(offset, scaler, rows, first, end, source);
    };
    return readPieces(workers, readPiece) ? frame : -1;
}

int VideoDecoder::readDib(int frame, QImage& picture, BandWorkers* workers,
                          DibFrameReader::Source source) {
    const qint64 offset = dibRowsOf(frame, source);
    if (offset < 0)
        return 0;
    // FFmpeg's reading position stays where it was: its next frame is found by a seek.
    next_ = -1;
    if (picture.size() != size_ || picture.format() != QImage::Format_RGB32)
        picture = QImage(size_, QImage::Format_RGB32);
    const PixelRows rows = PixelRows::of(picture);
    const auto readPiece = [&](int first, int end) {
        return dib_->read(offset, rows, first, end, source);
    };
    return readPieces(workers, readPiece) ? 1 : -1;
}

bool VideoDecoder::readPieces(BandWorkers* workers,
                              const std::function<bool(int first, int end)>& read) const {
    const int height = size_.height();
    if (!workers || workers->threads() == 1)
        return read(0, height);
    // Each thread takes the next piece of rows until none is left: a helper that wakes late
    // takes fewer, or none. Once a piece fails the frame is not given, and the pieces left are
    // not read.
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    const int piece = dib_->rowsPerPiece();
    workers->share([&] {
        for (int first = next.fetch_add(piece); first < height && !failed;
             first = next.fetch_add(piece))
            if (!read(first, std::min(first + piece, height)))
                failed = true;
    });
    return !failed;
}
