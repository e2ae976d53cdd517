#include "player/media/AviFrameIndex.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <limits>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr qint64 chunkHeaderBytes = 8;

bool printable(const char* code) {
    for (int i = 0; i < 4; ++i)
        if (code[i] < 0x20 || code[i] > 0x7e)
            return false;
    return true;
}

qint64 paddedEnd(qint64 pos, qint64 size) {
    return pos + chunkHeaderBytes + size + (size & 1);
}

// Where the chunk after the last frame of FFmpeg's index that lies whole in the file starts,
// and the timestamp of the frame after it; 0 and first when no indexed frame does.
std::pair<qint64, qint64> endOfIndexedFrames(AVStream* stream, qint64 first, qint64 fileSize) {
    for (int i = avformat_index_get_entries_count(stream) - 1; i >= 0; --i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        // A damaged index's entries may lie anywhere, before the file's start too.
        if (entry->pos >= 0 && entry->size >= 0 &&
            entry->pos <= fileSize - chunkHeaderBytes - entry->size)
            return {paddedEnd(entry->pos, entry->size), entry->timestamp + 1};
    }
    return {0, first};
}

} // namespace

namespace AviFrameIndex {

Frames complete(AVStream* stream, const QString& path, bool keyFrames) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const qint64 fileSize = file.size();
    // A stream that starts late in its header has its first frame there, not at timestamp 0.
    const qint64 first = avformat_index_get_entries_count(stream) > 0
                             ? avformat_index_get_entry(stream, 0)->timestamp
                             : 0;
    auto [pos, next] = endOfIndexedFrames(stream, first, fileSize);

    // The chunks after it, up to the first that does not lie whole in the file. RIFF segments
    // and the movi and rec lists are entered, whatever sizes a killed writer left in them; every
    // other chunk is stepped over.
    const QByteArray own = QByteArray::number(stream->index).rightJustified(2, '0');
    constexpr qint64 mostFrames = std::numeric_limits<int>::max();
    while (pos + chunkHeaderBytes <= fileSize && next - first < mostFrames) {
        char head[12] = {};
        if (!file.seek(pos) || file.read(head, sizeof head) < chunkHeaderBytes || !printable(head))
            break;
        const QByteArray code(head, 4);
        const QByteArray type(head + 8, 4);
        if (code == "RIFF" || (code == "LIST" && (type == "movi" || type == "rec "))) {
            pos += 12;
            continue;
        }
        const qint64 size = qFromLittleEndian<quint32>(head + 4);
        if (pos + chunkHeaderBytes + size > fileSize)
            break;
        if (code.startsWith(own) && (code.endsWith("db") || code.endsWith("dc"))) {
            av_add_index_entry(stream, pos, next, int(size), 0, keyFrames ? AVINDEX_KEYFRAME : 0);
            ++next;
        }
        pos = paddedEnd(pos, size);
    }
    return {first, int(std::clamp<qint64>(next - first, 0, mostFrames))};
}

} // namespace AviFrameIndex
