/*
 * Averages 2 × 2 blocks of pixels, working on two of the four 8-bit channels at once in a 32-bit
 * word. The source is first brought to RGB32 or premultiplied ARGB, so that the colour of
 * transparent pixels does not tint the mean.
 */
#include "review/view/HalfScale.h"

QImage halfScale(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = picture.format() == format ? picture : picture.convertToFormat(format);
    // An odd last row or column is left out: 5 × 3 gives 2 × 1.
    const int w = std::max(1, source.width() / 2), h = std::max(1, source.height() / 2);
    QImage half(w, h, format);
    if (half.isNull())
        return {};
    // A single row or column has no partner: it is paired with itself.
    const int stepX = source.width() > 1 ? 1 : 0;
    for (int y = 0; y < h; ++y) {
        const auto* top = reinterpret_cast<const quint32*>(source.constScanLine(2 * y));
        const auto* bottom = reinterpret_cast<const quint32*>(
            source.constScanLine(std::min(2 * y + 1, source.height() - 1)));
        auto* out = reinterpret_cast<quint32*>(half.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 a = top[2 * x], b = top[2 * x + stepX], c = bottom[2 * x],
                          d = bottom[2 * x + stepX];
            // Two channels at a time: the masks leave room for the sum of four bytes.
            const quint32 lo = ((a & 0x00FF00FF) + (b & 0x00FF00FF) + (c & 0x00FF00FF) +
                                (d & 0x00FF00FF) + 0x00020002) >>
                               2;
            // Shifted down before masking, so the top byte's sum has room too. 0x00020002 adds 2
            // to each channel to round: 10, 10, 11 and 11 make 42, then 44, and the shift gives
            // 11.
            const quint32 hi = (((a >> 8) & 0x00FF00FF) + ((b >> 8) & 0x00FF00FF) +
                                ((c >> 8) & 0x00FF00FF) + ((d >> 8) & 0x00FF00FF) + 0x00020002) >>
                               2;
            // The masks drop the bits that the shift moved from the upper channel into the gap
            // below it.
            out[x] = (lo & 0x00FF00FF) | ((hi & 0x00FF00FF) << 8);
        }
    }
    return half;
}
