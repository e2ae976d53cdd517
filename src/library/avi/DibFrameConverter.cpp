#include "library/avi/DibFrameConverter.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <libyuv/convert_from_argb.h>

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

    // Frame rows firstRow..endRow - 1 show the picture; the others are black.
    const int firstRow = std::max(0, top);
    const int endRow = std::min(height_, top + srcHeight);
    const int rows = columns > 0 ? std::max(0, endRow - firstRow) : 0;
    const auto frameRow = [this, dst](int y) {
        return dst + stride_ * (height_ - 1 - y);
    };
    if (rows == 0) {
        std::memset(dst, 0, size_t(frameBytes()));
        return;
    }
    // Rows are stored bottom-up: the frame's last picture row comes first in memory.
    std::memset(frameRow(height_ - 1), 0, size_t(stride_ * (height_ - endRow)));
    std::memset(frameRow(firstRow - 1), 0, size_t(stride_ * firstRow));
    // A negative height makes the conversion walk the picture bottom-up.
    const auto* first = source->constScanLine(firstRow - top) + qsizetype(firstColumn - left) * 4;
    libyuv::ARGBToRGB24(first, int(source->bytesPerLine()),
                        frameRow(endRow - 1) + qint64(firstColumn) * 3, int(stride_), columns,
                        -rows);
    const qint64 used = qint64(firstColumn + columns) * 3;
    if (firstColumn == 0 && used == stride_)
        return;
    for (int y = firstRow; y < endRow; ++y) {
        uchar* row = frameRow(y);
        std::memset(row, 0, size_t(firstColumn) * 3);
        std::memset(row + used, 0, size_t(stride_ - used));
    }
}
