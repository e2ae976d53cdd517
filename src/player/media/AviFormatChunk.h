#pragma once

#include <QList>
#include <QtGlobal>

struct AVCodecParameters;

// What an AVI video stream's format chunk says beyond the picture's size and codec, as FFmpeg's
// AVI reader hands it on: the chunk's bytes after its header as the extradata, followed by the
// mark "BottomUp" when the rows run from the bottom up.
namespace AviFormatChunk {

// Whether the rows of the stream's pictures run from the bottom up.
bool bottomUp(const AVCodecParameters* codec);
// The colour table of a stream of 8 bits or fewer a pixel, as FFmpeg's decoders take it
// (AVPALETTE_SIZE bytes, one native 32-bit ARGB word an entry); empty for other streams.
QList<quint32> palette(const AVCodecParameters* codec);

} // namespace AviFormatChunk
