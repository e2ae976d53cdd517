#include "library/avi/DibFrameConverter.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Packs count pixels of 0xAARRGGBB into B, G, R bytes.
void packBgr(const quint32* __restrict src, uchar* __restrict dst, int count) {
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight pixels fill three little-endian 64-bit words exactly.
        for (; i + 8 <= count; i += 8, src += 8, dst += 24) {
            const auto px = [src](int k) {
                return quint64(src[k] & 0xffffffu);
            };
            const quint64 words[3] = {px(0) | px(1) << 24 | px(2) << 48,
                                      px(2) >> 16 | px(3) << 8 | px(4) << 32 | px(5) << 56,
                                      px(5) >> 8 | px(6) << 16 | px(7) << 40};
            std::memcpy(dst, words, 24);
        }
    }
    for (; i < count; ++i, ++src, dst += 3) {
        dst[0] = uchar(*src);
        dst[1] = uchar(*src >> 8);
        dst[2] = uchar(*src >> 16);
    }
}

} // namespace

DibFrameConverter::DibFrameConverter(int width, int height)
    : width_(width)
    , height_(height)
    , stride_(strideFor(width)) {}

void DibFrameConverter::convert(const QImage& image, uchar* dst) const {
    QImage converted;
    const QImage* source = &image;
    const QImage::Format format = image.format();
    if (!image.isNull() && format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        converted = image.convertToFormat(QImage::Format_RGB32);
        source = &converted;
    }

    const int srcWidth = source->isNull() ? 0 : source->width();
    const int srcHeight = source->isNull() ? 0 : source->height();
    // Where the picture's top-left corner lands on the frame; negative when it is larger.
    const int left = (width_ - srcWidth) / 2;
    const int top = (height_ - srcHeight) / 2;
    const int firstColumn = std::max(0, left);
    const int endColumn = std::min(width_, left + srcWidth);
    const int columns = std::max(0, endColumn - firstColumn);

    for (int y = 0; y < height_; ++y) {
        uchar* row = dst + stride_ * (height_ - 1 - y);
        const int srcY = y - top;
        if (srcY < 0 || srcY >= srcHeight || columns == 0) {
            std::memset(row, 0, size_t(stride_));
            continue;
        }
        std::memset(row, 0, size_t(firstColumn) * 3);
        const auto* srcRow = reinterpret_cast<const quint32*>(source->constScanLine(srcY));
        packBgr(srcRow + (firstColumn - left), row + qint64(firstColumn) * 3, columns);
        const qint64 used = qint64(firstColumn + columns) * 3;
        std::memset(row + used, 0, size_t(stride_ - used));
    }
}
