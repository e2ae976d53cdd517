#include "library/avi/AviMuxer.h"

#include "library/avi/DibFrameConverter.h"
#include "library/avi/RiffBuilder.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <sys/statvfs.h>

namespace {

constexpr quint32 avifHasIndex = 0x10;
constexpr quint32 avifIsInterleaved = 0x100;
constexpr quint32 avifTrustChunkType = 0x800;
constexpr quint32 aviifKeyFrame = 0x10;
constexpr quint8 aviIndexOfIndexes = 0;
constexpr quint8 aviIndexOfChunks = 1;
constexpr qint64 standardIndexHeader = 8 + 24; // ix00 chunk header and its fields
constexpr qint64 standardIndexEntry = 8;
constexpr qint64 legacyIndexEntry = 16;
constexpr qint64 superIndexEntry = 16;
constexpr qint64 dmlhBytes = 248;
// Index entries are written this many at a time.
constexpr quint32 entriesPerWrite = 8192;
// The most frames a segment takes, so that its reserved ix00 stays within a MiB.
constexpr quint32 mostIndexEntries = 1u << 17;

quint32 clampU32(qint64 value) {
    return quint32(std::clamp<qint64>(value, 0, std::numeric_limits<quint32>::max()));
}

quint16 clampU16(int value) {
    return quint16(std::clamp(value, 0, 0x7fff));
}

} // namespace

AviMuxer::AviMuxer(qint64 segmentBytes, qint64 minimumFreeBytes)
    : segmentBytes_(segmentBytes)
    , minimumFreeBytes_(minimumFreeBytes) {}

AviMuxer::~AviMuxer() {
    finish();
}

void AviMuxer::putChunkHeader(uchar* chunk, qint64 frameBytes) {
    chunk[0] = '0';
    chunk[1] = '0';
    chunk[2] = 'd';
    chunk[3] = 'b';
    qToLittleEndian(quint32(frameBytes), chunk + 4);
}

qint64 AviMuxer::trailerBytes(quint32 frames) const {
    // Only idx1 follows the frames; the ix00 has its room before them.
    return firstSegment() ? 8 + legacyIndexEntry * frames : 0;
}

qint64 AviMuxer::reservedIndexBytes() const {
    return standardIndexHeader + standardIndexEntry * indexCapacity_;
}

QByteArray AviMuxer::reservedIndex(qint64 moviPos) const {
    RiffBuilder b;
    b.chunk("ix00", quint32(reservedIndexBytes() - 8));
    b.u16(2); // longs per entry
    b.u8(0);
    b.u8(aviIndexOfChunks);
    b.u32(0); // entries in use
    b.fourCc("00db");
    b.u64(quint64(moviPos)); // base of the entries' offsets
    b.u32(0);
    b.zeros(standardIndexEntry * indexCapacity_);
    return b.bytes();
}

qint64 AviMuxer::superIndexCapacityFor(const QString& path) const {
    // Room for as many segments as the whole volume could hold, so the index never runs out
    // before the disk does; the index itself takes at most a 64th of a segment.
    const qint64 volume = QStorageInfo(QFileInfo(path).absolutePath()).bytesTotal();
    constexpr qint64 most = 65536;
    const qint64 wanted =
        volume > 0 ? std::clamp<qint64>(volume / segmentBytes_ + 2, 64, most) : most;
    return std::max<qint64>(1, std::min(wanted, segmentBytes_ / (64 * superIndexEntry)));
}

bool AviMuxer::open(const QString& path, int width, int height, int rate) {
    finish();
    if (width <= 0 || height <= 0 || rate <= 0)
        return false;
    width_ = width;
    height_ = height;
    rate_ = rate;
    frameBytes_ = DibFrameConverter::strideFor(width) * height;
    superIndexCapacity_ = superIndexCapacityFor(path);
    closed_.clear();
    current_ = {};
    segmentOpen_ = false;
    closedEnd_ = 0;
    firstSegmentFrames_ = 0;
    totalFrames_ = 0;
    stopped_ = false;
    // Key-frame flags share the 32-bit size field of ix00 entries, and one frame must fit a
    // segment beside the headers and its index entries.
    const qint64 headerRoom = 4096 + superIndexEntry * superIndexCapacity_ + standardIndexHeader;
    const qint64 perFrame = chunkBytes() + standardIndexEntry + legacyIndexEntry;
    const qint64 fit = (segmentBytes_ - headerRoom - 8) / perFrame;
    if (frameBytes_ >= 0x7fffffff || fit < 1)
        return false;
    indexCapacity_ = quint32(std::min<qint64>(fit, mostIndexEntries));

    QFile::remove(path);
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    if (!writeHeader()) {
        file_.close();
        QFile::remove(path);
        return false;
    }
    segmentOpen_ = true;
    return true;
}

bool AviMuxer::writeAt(qint64 pos, const char* data, qint64 length) {
    return file_.seek(pos) && file_.write(data, length) == length;
}

bool AviMuxer::writeU32At(qint64 pos, quint32 value) {
    return writeAt(pos, RiffBuilder::u32Bytes(value));
}

bool AviMuxer::writeHeader() {
    const quint32 indxBytes = quint32(24 + superIndexEntry * superIndexCapacity_);
    const quint32 strlBytes = 4 + (8 + 56) + (8 + 40) + (8 + indxBytes);
    const quint32 odmlBytes = 4 + 8 + dmlhBytes;
    const quint32 hdrlBytes = 4 + (8 + 56) + (8 + strlBytes) + (8 + odmlBytes);
    const quint32 maxBytesPerSecond = clampU32(chunkBytes() * rate_);

    RiffBuilder h;
    // Sizes cover what is in the file: the headers and a movi list that holds only its ix00.
    const qint64 headerBytes = 12 + 8 + hdrlBytes + 12 + reservedIndexBytes();
    h.list("RIFF", quint32(headerBytes - 8), "AVI ");
    h.list("LIST", hdrlBytes, "hdrl");

    h.chunk("avih", 56);
    h.u32(quint32((1000000 + rate_ / 2) / rate_));
    h.u32(maxBytesPerSecond);
    h.u32(0); // padding granularity
    avihFlagsPos_ = h.size();
    h.u32(avifIsInterleaved);
    avihFramesPos_ = h.size();
    h.u32(0);
    h.u32(0); // initial frames
    h.u32(1); // streams
    h.u32(clampU32(chunkBytes()));
    h.u32(quint32(width_));
    h.u32(quint32(height_));
    h.zeros(16);

    h.list("LIST", strlBytes, "strl");
    h.chunk("strh", 56);
    h.fourCc("vids");
    h.fourCc("DIB ");
    h.u32(0); // flags
    h.u16(0); // priority
    h.u16(0); // language
    h.u32(0); // initial frames
    h.u32(1); // scale
    h.u32(quint32(rate_));
    h.u32(0); // start
    strhLengthPos_ = h.size();
    h.u32(0);
    h.u32(clampU32(chunkBytes()));
    h.u32(0xffffffffu); // default quality
    h.u32(0);           // sample size: one frame per chunk
    h.u16(0);
    h.u16(0);
    h.u16(clampU16(width_));
    h.u16(clampU16(height_));

    h.chunk("strf", 40);
    h.u32(40);
    h.u32(quint32(width_));
    h.u32(quint32(height_)); // positive: rows bottom-up
    h.u16(1);
    h.u16(24);
    h.u32(0); // BI_RGB
    h.u32(quint32(frameBytes_));
    h.zeros(16);

    h.chunk("indx", indxBytes);
    indxPos_ = h.size();
    h.u16(4); // longs per entry
    h.u8(0);
    h.u8(aviIndexOfIndexes);
    h.u32(0); // entries in use
    h.fourCc("00db");
    h.zeros(12 + superIndexEntry * superIndexCapacity_);

    h.list("LIST", odmlBytes, "odml");
    h.chunk("dmlh", dmlhBytes);
    dmlhFramesPos_ = h.size();
    h.zeros(dmlhBytes);

    current_ = {};
    h.list("LIST", quint32(4 + reservedIndexBytes()), "movi");
    current_.moviPos = h.size() - 4;
    current_.indexPos = h.size();
    Q_ASSERT(h.size() + reservedIndexBytes() == headerBytes);
    return writeAt(0, h.bytes()) && writeAt(current_.indexPos, reservedIndex(current_.moviPos));
}

bool AviMuxer::appendFrame(const uchar* chunk) {
    if (!file_.isOpen() || stopped_ || !segmentOpen_)
        return false;
    if (totalFrames_ == std::numeric_limits<quint32>::max()) {
        stopped_ = true;
        return false;
    }
    if (!roomForFrame()) {
        stopped_ = true;
        return false;
    }
    const quint32 next = current_.frames + 1;
    if (current_.frames > 0 &&
        (current_.frames == indexCapacity_ ||
         frameEnd(next) + trailerBytes(next) - current_.riffPos > segmentBytes_)) {
        if (!startNextSegment()) {
            stopped_ = true;
            return false;
        }
    }
    if (!writeAt(frameEnd(current_.frames), reinterpret_cast<const char*>(chunk), chunkBytes())) {
        stopped_ = true;
        return false;
    }
    ++current_.frames;
    ++totalFrames_;
    if (firstSegment())
        firstSegmentFrames_ = current_.frames;
    if (!writeProgress())
        stopped_ = true;
    // The first frame at once, then about a second of video at a time.
    const quint32 flushEvery = quint32(std::max(1, rate_));
    if (!stopped_ && (current_.indexed == 0 || current_.frames - current_.indexed >= flushEvery))
        if (!writeIndexEntries() || !writeOpenSegmentEntry())
            stopped_ = true;
    return true;
}

bool AviMuxer::writeIndexEntries() {
    current_.indexed = std::min(current_.indexed, current_.frames);
    RiffBuilder b;
    qint64 pos = current_.indexPos + standardIndexHeader + standardIndexEntry * current_.indexed;
    for (quint32 i = current_.indexed; i < current_.frames;) {
        for (quint32 n = 0; n < entriesPerWrite && i < current_.frames; ++n, ++i) {
            // The frame's pixels, past its chunk header.
            b.u32(quint32(frameEnd(i) + 8 - current_.moviPos));
            b.u32(quint32(frameBytes_)); // high bit clear: a key frame
        }
        if (!writeAt(pos, b.bytes()))
            return false;
        pos += b.size();
        b.clear();
    }
    // Entries first, so the count never names an entry that is not there.
    if (!writeU32At(current_.indexPos + 12, current_.frames))
        return false;
    current_.indexed = current_.frames;
    return true;
}

bool AviMuxer::writeOpenSegmentEntry() {
    RiffBuilder b;
    b.u64(quint64(current_.indexPos));
    b.u32(quint32(reservedIndexBytes()));
    b.u32(current_.indexed);
    const qint64 entries = qint64(closed_.size());
    return writeAt(indxPos_ + 24 + superIndexEntry * entries, b.bytes()) &&
           writeU32At(indxPos_ + 4, quint32(entries + 1));
}

bool AviMuxer::roomForFrame() const {
    if (minimumFreeBytes_ <= 0)
        return true;
    struct statvfs volume;
    if (::fstatvfs(file_.handle(), &volume) != 0)
        return true; // a file system that cannot tell is left to its own errors
    const qint64 free = qint64(volume.f_bavail) * qint64(volume.f_frsize);
    return free - chunkBytes() - trailerBytes(current_.frames + 1) >= minimumFreeBytes_;
}

bool AviMuxer::writeProgress() {
    const qint64 end = frameEnd(current_.frames);
    bool ok = writeU32At(current_.moviPos - 4, quint32(end - current_.moviPos)) &&
              writeU32At(current_.riffPos + 4, quint32(end - current_.riffPos - 8)) &&
              writeU32At(strhLengthPos_, totalFrames_) && writeU32At(dmlhFramesPos_, totalFrames_);
    if (ok && firstSegment())
        ok = writeU32At(avihFramesPos_, firstSegmentFrames_);
    return ok;
}

bool AviMuxer::writeSegmentTrailer() {
    const quint32 frames = current_.frames;
    if (!writeIndexEntries())
        return false;
    const qint64 moviEnd = frameEnd(frames);
    qint64 pos = moviEnd;
    if (firstSegment()) {
        RiffBuilder b;
        b.chunk("idx1", quint32(legacyIndexEntry * frames));
        for (quint32 i = 0; i < frames || b.size() > 0;) {
            for (quint32 n = 0; n < entriesPerWrite && i < frames; ++n, ++i) {
                b.fourCc("00db");
                b.u32(aviifKeyFrame);
                b.u32(quint32(frameEnd(i) - current_.moviPos)); // the chunk, from the "movi" code
                b.u32(quint32(frameBytes_));
            }
            if (!writeAt(pos, b.bytes()))
                return false;
            pos += b.size();
            b.clear();
        }
    }

    if (!writeU32At(current_.moviPos - 4, quint32(moviEnd - current_.moviPos)) ||
        !writeU32At(current_.riffPos + 4, quint32(pos - current_.riffPos - 8)))
        return false;
    closedEnd_ = pos;
    closed_.push_back({current_.indexPos, quint32(reservedIndexBytes()), frames});
    segmentOpen_ = false;
    return true;
}

bool AviMuxer::writeSuperIndex() {
    RiffBuilder b;
    for (const ClosedSegment& segment : closed_) {
        b.u64(quint64(segment.indexPos));
        b.u32(segment.indexBytes);
        b.u32(segment.frames);
    }
    // Entries first, so the count never names an entry that is not there.
    return writeAt(indxPos_ + 24, b.bytes()) && writeU32At(indxPos_ + 4, quint32(closed_.size()));
}

bool AviMuxer::startNextSegment() {
    // The super index needs an entry for this segment and for the next one.
    if (qint64(closed_.size()) + 2 > superIndexCapacity_)
        return false;
    if (!writeSegmentTrailer())
        return false;
    if (!writeSuperIndex() || !writeU32At(strhLengthPos_, totalFrames_) ||
        !writeU32At(dmlhFramesPos_, totalFrames_))
        return false;

    RiffBuilder b;
    b.list("RIFF", quint32(4 + 12 + reservedIndexBytes()), "AVIX");
    b.list("LIST", quint32(4 + reservedIndexBytes()), "movi");
    OpenSegment next;
    next.riffPos = closedEnd_;
    next.moviPos = closedEnd_ + 20;
    next.indexPos = closedEnd_ + 24;
    if (!writeAt(closedEnd_, b.bytes()) || !writeAt(next.indexPos, reservedIndex(next.moviPos)))
        return false;
    current_ = next;
    segmentOpen_ = true;
    return true;
}

void AviMuxer::dropFrames(quint32 count) {
    count = std::min(count, current_.frames);
    current_.frames -= count;
    current_.indexed = std::min(current_.indexed, current_.frames);
    totalFrames_ -= count;
    if (firstSegment())
        firstSegmentFrames_ = current_.frames;
}

void AviMuxer::closeOpenSegment() {
    // What a failed trailer managed to write tells how much room there is; the frames given up
    // at the end must free the rest. Should that estimate be wrong, halve until it fits.
    bool estimated = false;
    for (;;) {
        const qint64 end = frameEnd(current_.frames);
        if (file_.resize(end) && writeSegmentTrailer())
            return;
        if (current_.frames == 0)
            break;
        const qint64 room = std::max<qint64>(0, file_.size() - end);
        const quint32 frames = current_.frames;
        quint32 keep;
        if (!estimated) {
            const qint64 perFrame = chunkBytes() + trailerBytes(1) - trailerBytes(0);
            const qint64 fit = (room + qint64(frames) * chunkBytes() - trailerBytes(0)) / perFrame;
            keep = quint32(std::clamp<qint64>(fit, 0, frames - 1));
            estimated = true;
        } else {
            keep = frames / 2;
        }
        dropFrames(frames - keep);
    }
    if (!firstSegment()) {
        // An AVIX segment without a frame is left out altogether.
        file_.resize(current_.riffPos);
        segmentOpen_ = false;
        return;
    }
    // The first segment keeps the sizes its last frame left; it just has no index.
    writeProgress();
}

bool AviMuxer::writeFinalCounts() {
    bool ok = writeU32At(strhLengthPos_, totalFrames_) &&
              writeU32At(dmlhFramesPos_, totalFrames_) &&
              writeU32At(avihFramesPos_, firstSegmentFrames_);
    if (ok && !closed_.empty())
        ok = writeU32At(avihFlagsPos_, avifHasIndex | avifIsInterleaved | avifTrustChunkType);
    return ok;
}

void AviMuxer::finish() {
    if (!file_.isOpen())
        return;
    if (segmentOpen_)
        closeOpenSegment();
    else
        file_.resize(closedEnd_); // whatever a failed start of the next segment left
    writeSuperIndex();
    writeFinalCounts();
    file_.close();
}
