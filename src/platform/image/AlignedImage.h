#pragma once

#include <QImage>

// A 32-bit picture whose rows each start on a 64-byte boundary, so that whole cache lines can
// be written to it. It is an ordinary QImage to everyone else (rows may be padded: read them
// through bytesPerLine or scanLine). Null when the memory cannot be had.
QImage createAlignedImage(QSize size, QImage::Format format);

// Whether picture is laid out as createAlignedImage makes them.
bool isAlignedImage(const QImage& picture);
