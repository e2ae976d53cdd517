#include "player/media/AviFormatChunk.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

const char bottomUpMark[] = "BottomUp";

// The extradata's bytes before the bottom-up mark.
qsizetype chunkBytes(const AVCodecParameters* codec) {
    const qsizetype size = std::max(codec->extradata_size, 0);
    const qsizetype mark = sizeof bottomUpMark;
    return size >= mark && std::memcmp(codec->extradata + size - mark, bottomUpMark, mark) == 0
               ? size - mark
               : size;
}

} // namespace

namespace AviFormatChunk {

bool bottomUp(const AVCodecParameters* codec) {
    return chunkBytes(codec) != std::max(codec->extradata_size, 0);
}

// The table closes the format chunk; its entries are little-endian blue, green, red and a spare
// byte.
QList<quint32> palette(const AVCodecParameters* codec) {
    const int bits = codec->bits_per_coded_sample;
    const qsizetype end = chunkBytes(codec);
    if (bits <= 0 || bits > 8 || end <= 0)
        return {};
    const qsizetype entries = std::min<qsizetype>(qsizetype(1) << bits, end / 4);
    QList<quint32> table(AVPALETTE_SIZE / 4, 0xff000000);
    const uchar* from = codec->extradata + end - 4 * entries;
    for (qsizetype i = 0; i < entries; ++i)
        table[i] = 0xff000000 | qFromLittleEndian<quint32>(from + 4 * i);
    return table;
}

} // namespace AviFormatChunk
