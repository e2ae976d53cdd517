#include "platform/codecs/JpegDecoder.h"

#include <QByteArray>
#include <cstdint>

// Any bytes as a JPEG file, whole and at a thumbnail's bound: a picture or nothing, never a
// crash, and a picture as large as its header says.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static JpegDecoder decoder;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize header = decoder.imageSize(bytes);
    const QImage whole = decoder.decode(bytes);
    if (!whole.isNull() && whole.format() != QImage::Format_RGB32)
        __builtin_trap();
    if (!whole.isNull() && header.isValid() && whole.size() != header)
        __builtin_trap();
    (void)decoder.decode(bytes, QSize(160, 120));
    return 0;
}
