#include "platform/image/AlignedImage.h"

#include <cstdlib>

namespace {

constexpr qsizetype lineBytes = 64;

void releaseBuffer(void* buffer) {
    std::free(buffer);
}

} // namespace

QImage createAlignedImage(QSize size, QImage::Format format) {
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return {};
    const qsizetype bytesPerLine =
        (qsizetype(size.width()) * 4 + lineBytes - 1) / lineBytes * lineBytes;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes / bytesPerLine != size.height())
        return {};
    void* buffer = std::aligned_alloc(size_t(lineBytes), size_t(bytes));
    if (!buffer)
        return {};
    return QImage(static_cast<uchar*>(buffer), size.width(), size.height(), bytesPerLine, format,
                  releaseBuffer, buffer);
}

bool isAlignedImage(const QImage& picture) {
    return picture.depth() == 32 &&
           reinterpret_cast<quintptr>(picture.constBits()) % lineBytes == 0 &&
           picture.bytesPerLine() % lineBytes == 0;
}
