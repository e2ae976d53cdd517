#include "player/media/AviFrameIndex.h"

#include <QFile>
#include <QtEndian>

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
// and how many frames lie before it; 0 and 0 when no indexed frame does.
std::pair<qint64, int> endOfIndexedFrames(AVStream* stream, qint64 fileSize) {
    for (int i = avformat_index_get_entries_count(stream) - 1; i >= 0; --i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        if (entry->pos + chunkHeaderBytes + entry->size <= fileSize)
            return {paddedEnd(entry->pos, entry->size), int(entry->timestamp) + 1};
    }
    return {0, 0};
}

} // namespace

namespace AviFrameIndex {

int complete(AVStream* stream, const QString& path, bool keyFrames) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    const qint64 fileSize = file.size();
    auto [pos, frames] = endOfIndexedFrames(stream, fileSize);

    // The chunks after it, up to the first that does not lie whole in the file. RIFF segments
    // and the movi and rec lists are entered, whatever sizes a killed writer left in them; every
    // other chunk is stepped over.
    const QByteArray own = QByteArray::number(stream->index).rightJustified(2, '0');
    while (pos + chunkHeaderBytes <= fileSize) {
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
            av_add_index_entry(stream, pos, frames, int(size), 0, keyFrames ? AVINDEX_KEYFRAME : 0);
            ++frames;
        }
        pos = paddedEnd(pos, size);
    }
    return frames;
}

} // namespace AviFrameIndex
