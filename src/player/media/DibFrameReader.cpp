#include "player/media/DibFrameReader.h"

#include "player/media/AviFormatChunk.h"
#include "player/media/FrameScaler.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <libyuv/convert_argb.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// A band is read in pieces of about this many bytes, small enough to stay in the cache.
constexpr qint64 pieceBytes = 96 * 1024;
constexpr qint64 chunkHeaderBytes = 8;

bool readAll(int fd, void* buffer, qint64 bytes, qint64 offset, DibFrameReader::Source source) {
    auto* at = static_cast<char*>(buffer);
    while (bytes > 0) {
        ssize_t got = 0;
        if (source == DibFrameReader::Source::PageCache) {
            // A read that would wait for the disk fails with EAGAIN, one the file system cannot
            // make that way with EOPNOTSUPP; a short one stops where the cached pages do.
            iovec piece{at, size_t(bytes)};
            got = ::preadv2(fd, &piece, 1, off_t(offset), RWF_NOWAIT);
            if (got < bytes)
                return false;
        } else {
            got = ::pread(fd, at, size_t(bytes), off_t(offset));
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        bytes -= got;
        offset += got;
    }
    return true;
}

} // namespace

std::unique_ptr<DibFrameReader>
DibFrameReader::open(const QString& path, const AVFormatContext* format, const AVStream* stream) {
    const AVCodecParameters* codec = stream->codecpar;
    // libyuv's ARGB is QImage's RGB32 only where a 32-bit word is stored low byte first.
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || qstrcmp(format->iformat->name, "avi") != 0 ||
        codec->codec_id != AV_CODEC_ID_RAWVIDEO || codec->format != AV_PIX_FMT_BGR24 ||
        codec->codec_tag != 0 || !AviFormatChunk::bottomUp(codec) || stream->index > 99 ||
        codec->width <= 0 || codec->height <= 0)
        return nullptr;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<DibFrameReader>(
        new DibFrameReader(fd, QSize(codec->width, codec->height), stream->index));
}

DibFrameReader::DibFrameReader(int fd, QSize size, int stream)
    : fd_(fd)
    , size_(size)
    , stride_((qint64(size.width()) * 3 + 3) & ~qint64(3))
    , stream_(stream) {}

DibFrameReader::~DibFrameReader() {
    ::close(fd_);
}

qint64 DibFrameReader::rowsOf(const AVIndexEntry& entry, Source source) const {
    const qint64 frameBytes = stride_ * size_.height();
    if (entry.size != frameBytes)
        return -1;
    char head[chunkHeaderBytes];
    if (!readAll(fd_, head, sizeof head, entry.pos, source))
        return -1;
    const char code[3] = {char('0' + stream_ / 10), char('0' + stream_ % 10), 'd'};
    const bool frameChunk = std::memcmp(head, code, 3) == 0 && (head[3] == 'b' || head[3] == 'c');
    if (!frameChunk || qFromLittleEndian<quint32>(head + 4) != quint32(frameBytes))
        return -1;
    return entry.pos + chunkHeaderBytes;
}

int DibFrameReader::rowsPerPiece() const {
    return int(std::max<qint64>(1, pieceBytes / stride_));
}

template <typename Wanted, typename Use>
bool DibFrameReader::readPieces(qint64 offset, int first, int end, Source source,
                                const Wanted& wanted, const Use& use) const {
    const int height = size_.height();
    const int rowsPerPiece = this->rowsPerPiece();
    thread_local std::vector<uchar> piece;
    piece.resize(size_t(rowsPerPiece * stride_));
    // Picture row y is row height - 1 - y of the file; the band's file rows are read upwards.
    for (int row = height - end; row < height - first; row += rowsPerPiece) {
        const int rows = std::min(rowsPerPiece, height - first - row);
        const int top = height - row - rows;
        if (!wanted(top, top + rows))
            continue;
        if (!readAll(fd_, piece.data(), rows * stride_, offset + row * stride_, source))
            return false;
        use(piece.data(), top, rows);
    }
    return true;
}

bool DibFrameReader::read(qint64 offset, const PixelRows& picture, int first, int end,
                          Source source) const {
    const auto every = [](int, int) {
        return true;
    };
    // A negative height turns each piece the right way up.
    const auto convert = [&](const uchar* piece, int top, int rows) {
        libyuv::RGB24ToARGB(piece, int(stride_), picture.row(top), int(picture.bytesPerLine),
                            size_.width(), -rows);
    };
    return readPieces(offset, first, end, source, every, convert);
}

bool DibFrameReader::readScaled(qint64 offset, const FrameScaler& scaler, const PixelRows& scaled,
                                int first, int end, Source source) const {
    thread_local std::vector<quint32> row;
    row.resize(size_t(size_.width()));
    // A piece that the copy takes no row of is not read at all.
    const auto picked = [&](int top, int bottom) {
        return scaler.picksFrom(top, bottom);
    };
    const auto scale = [&](const uchar* piece, int top, int rows) {
        int converted = -1; // a copy larger than the frame picks a row more than once
        const auto rowOf = [&](int y) {
            if (y != converted) {
                converted = y;
                // Picture row y is row top + rows - 1 - y of the piece.
                libyuv::RGB24ToARGB(piece + (top + rows - 1 - y) * stride_, int(stride_),
                                    reinterpret_cast<uchar*>(row.data()), 0, size_.width(), 1);
            }
            return static_cast<const quint32*>(row.data());
        };
        scaler.scaleRowsOf(rowOf, scaled, top, top + rows);
    };
    return readPieces(offset, first, end, source, picked, scale);
}
