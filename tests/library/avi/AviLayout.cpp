#include "AviLayout.h"

#include <QFile>
#include <QtEndian>

namespace {

class Reader {
public:
    explicit Reader(QFile& file)
        : file_(file) {}
    QByteArray at(qint64 pos, qint64 length) {
        if (!file_.seek(pos))
            return {};
        return file_.read(length);
    }

private:
    QFile& file_;
};

quint16 u16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint64 u64(const QByteArray& b, int at) {
    return qFromLittleEndian<quint64>(b.constData() + at);
}

struct Parser {
    Reader& read;
    AviLayout& layout;

    void fail(const QString& what) {
        if (layout.error.isEmpty())
            layout.error = what;
    }

    // Calls visit(id, dataPos, dataSize) for each chunk in [pos, end).
    template <typename Visit> void chunks(qint64 pos, qint64 end, Visit visit) {
        while (pos + 8 <= end) {
            const QByteArray head = read.at(pos, 8);
            if (head.size() < 8)
                return fail("short chunk header");
            const quint32 size = u32(head, 4);
            if (pos + 8 + size > end)
                return fail("chunk " + QString::fromLatin1(head.left(4)) + " overruns its parent");
            visit(head.left(4), pos + 8, qint64(size));
            pos += 8 + size + (size & 1);
        }
        if (pos != end)
            fail("chunks do not fill their parent");
    }

    void hdrl(qint64 pos, qint64 end) {
        chunks(pos, end, [&](const QByteArray& id, qint64 data, qint64 size) {
            if (id == "avih") {
                const QByteArray b = read.at(data, 56);
                layout.avihFlags = u32(b, 12);
                layout.avihFrames = u32(b, 16);
                layout.avihWidth = u32(b, 32);
                layout.avihHeight = u32(b, 36);
            } else if (id == "LIST") {
                const QByteArray type = read.at(data, 4);
                if (type == "strl" || type == "odml")
                    hdrl(data + 4, data + size);
            } else if (id == "strh") {
                const QByteArray b = read.at(data, 56);
                layout.fccType = b.left(4);
                layout.handler = b.mid(4, 4);
                layout.scale = u32(b, 20);
                layout.rate = u32(b, 24);
                layout.strhLength = u32(b, 32);
            } else if (id == "strf") {
                const QByteArray b = read.at(data, 40);
                layout.biSize = size == 40 ? u32(b, 0) : 0;
                layout.biWidth = qint32(u32(b, 4));
                layout.biHeight = qint32(u32(b, 8));
                layout.bitCount = u16(b, 14);
                layout.compression = u32(b, 16);
                layout.sizeImage = u32(b, 20);
            } else if (id == "indx") {
                const QByteArray b = read.at(data, size);
                if (u16(b, 0) != 4 || quint8(b[3]) != 0 || b.mid(8, 4) != "00db")
                    return fail("indx is not a super index of 00db");
                const quint32 entries = u32(b, 4);
                for (quint32 i = 0; i < entries && 24 + 16 * (i + 1) <= size; ++i)
                    layout.superIndex.append(
                        {qint64(u64(b, 24 + 16 * i)), u32(b, 32 + 16 * i), u32(b, 36 + 16 * i)});
            } else if (id == "dmlh") {
                layout.dmlhFrames = u32(read.at(data, 4), 0);
            }
        });
    }

    void standardIndex(AviSegmentLayout& segment, qint64 data, qint64 size) {
        const QByteArray b = read.at(data, size);
        segment.ix00Matches = false;
        if (b.size() < 24 || u16(b, 0) != 2 || quint8(b[3]) != 1 || b.mid(8, 4) != "00db")
            return;
        const quint32 entries = u32(b, 4);
        const qint64 base = qint64(u64(b, 12));
        if (entries != quint32(segment.framePos.size()) || 24 + 8 * qint64(entries) > size)
            return;
        for (quint32 i = 0; i < entries; ++i) {
            const quint32 offset = u32(b, 24 + 8 * i);
            const quint32 length = u32(b, 28 + 8 * i);
            if (base + offset - 8 != segment.framePos[i] || length != segment.frameBytes[i])
                return; // a set high bit (not a key frame) fails here too
        }
        segment.ix00Matches = true;
    }

    void movi(AviSegmentLayout& segment, qint64 pos, qint64 end) {
        chunks(pos, end, [&](const QByteArray& id, qint64 data, qint64 size) {
            if (id == "00db") {
                segment.framePos.append(data - 8);
                segment.frameBytes.append(quint32(size));
            } else if (id == "ix00" && segment.ix00Pos < 0) {
                segment.ix00Pos = data - 8;
                segment.ix00Bytes = size + 8;
            } else {
                fail("unexpected chunk " + QString::fromLatin1(id) + " in movi");
            }
        });
        // The index may come before or after the frames it lists.
        if (segment.ix00Pos >= 0)
            standardIndex(segment, segment.ix00Pos + 8, segment.ix00Bytes - 8);
    }

    void legacyIndex(AviSegmentLayout& segment, qint64 moviPos, qint64 data, qint64 size) {
        const QByteArray b = read.at(data, size);
        segment.idx1Entries = int(size / 16);
        segment.idx1Matches = segment.idx1Entries == segment.framePos.size();
        for (int i = 0; segment.idx1Matches && i < segment.idx1Entries; ++i) {
            segment.idx1Matches = b.mid(16 * i, 4) == "00db" && (u32(b, 16 * i + 4) & 0x10) &&
                                  moviPos + u32(b, 16 * i + 8) == segment.framePos[i] &&
                                  u32(b, 16 * i + 12) == segment.frameBytes[i];
        }
    }

    void riff(AviSegmentLayout& segment, qint64 pos, qint64 end) {
        qint64 moviPos = -1;
        chunks(pos, end, [&](const QByteArray& id, qint64 data, qint64 size) {
            if (id == "LIST") {
                const QByteArray type = read.at(data, 4);
                if (type == "hdrl" && segment.type == "AVI ")
                    hdrl(data + 4, data + size);
                else if (type == "movi") {
                    moviPos = data;
                    movi(segment, data + 4, data + size);
                }
            } else if (id == "idx1") {
                legacyIndex(segment, moviPos, data, size);
            }
        });
        if (moviPos < 0)
            fail("segment without movi");
    }
};

} // namespace

int AviLayout::totalFrames() const {
    int frames = 0;
    for (const AviSegmentLayout& segment : segments)
        frames += segment.framePos.size();
    return frames;
}

bool AviLayout::superIndexMatchesSegments() const {
    if (superIndex.size() != segments.size())
        return false;
    for (int i = 0; i < segments.size(); ++i) {
        const AviSuperIndexEntry& entry = superIndex[i];
        if (entry.offset != segments[i].ix00Pos || entry.bytes != segments[i].ix00Bytes ||
            entry.frames != quint32(segments[i].framePos.size()))
            return false;
    }
    return true;
}

AviLayout readAviLayout(const QString& path) {
    AviLayout layout;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        layout.error = "cannot open";
        return layout;
    }
    Reader read(file);
    Parser parser{read, layout};
    const qint64 size = file.size();
    qint64 pos = 0;
    while (pos + 12 <= size && layout.error.isEmpty()) {
        const QByteArray head = read.at(pos, 12);
        if (head.left(4) != "RIFF") {
            parser.fail("no RIFF chunk at " + QString::number(pos));
            break;
        }
        AviSegmentLayout segment;
        segment.type = head.mid(8, 4);
        segment.pos = pos;
        const quint32 riffSize = u32(head, 4);
        segment.bytes = 8 + qint64(riffSize);
        if (segment.type != (layout.segments.isEmpty() ? "AVI " : "AVIX"))
            parser.fail("segment of type " + QString::fromLatin1(segment.type));
        if (pos + segment.bytes > size) {
            parser.fail("RIFF chunk overruns the file");
            break;
        }
        parser.riff(segment, pos + 12, pos + segment.bytes);
        layout.segments.append(segment);
        pos += segment.bytes + (riffSize & 1);
    }
    layout.tiles = layout.error.isEmpty() && pos == size;
    return layout;
}
