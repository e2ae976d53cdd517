#include "platform/capture/VideoFormat.h"

VideoFormat VideoFormat::fixed(const QString& format, int width, int height, double fps) {
    VideoFormat f;
    f.format = format;
    f.minWidth = f.maxWidth = width;
    f.minHeight = f.maxHeight = height;
    f.framesPerSecond = fps;
    return f;
}

bool VideoFormat::offers(int width, int height) const {
    if (width < minWidth || width > maxWidth || height < minHeight || height > maxHeight)
        return false;
    const int sw = stepWidth > 0 ? stepWidth : 1;
    const int sh = stepHeight > 0 ? stepHeight : 1;
    return (width - minWidth) % sw == 0 && (height - minHeight) % sh == 0;
}
