#pragma once

#include <QImage>

// The picture at half its width and height (rounded down, at least 1), each pixel the mean of a
// 2 × 2 block: a box filter that keeps a reduced view free of aliasing. 32-bit result.
QImage halfScale(const QImage& picture);
