#pragma once

#include <QtGlobal>

// Pixel loops behind ImageRotator, on bare planes of 32-bit pixels. Strides count pixels.
// Angles turn the picture as seen on screen: positive is anticlockwise.
namespace RotationKernels {

struct ConstPlane {
    const quint32* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};

struct Plane {
    quint32* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};

// How a quarter turn writes: through the cache, or around it in whole lines (which needs dst
// rows on 64-byte boundaries). Automatic goes around it for frames larger than the cache.
enum class Stores { Automatic, Cached, Streaming };

// dst is src.height wide and src.width high. Anticlockwise: dst(x, y) = src(w-1-y, x);
// clockwise: dst(x, y) = src(y, h-1-x).
void quarterTurn(const ConstPlane& src, const Plane& dst, bool clockwise,
                 Stores stores = Stores::Automatic);

// dst has src's size: dst(x, y) = src(w-1-x, h-1-y).
void halfTurn(const ConstPlane& src, const Plane& dst);
void halfTurnInPlace(const Plane& plane);

// Nearest-neighbour turn by any angle onto dst, whose size is freeAngleSize(). Each dst pixel
// takes the src pixel under its centre; pixels whose centre falls outside src get background.
void freeAngle(const ConstPlane& src, const Plane& dst, int degrees, quint32 background);
// The same for the dst rows from firstRow up to endRow alone, so that bands of rows can be
// turned on different threads; the pixels are the ones freeAngle gives.
void freeAngleRows(const ConstPlane& src, const Plane& dst, int degrees, quint32 background,
                   int firstRow, int endRow);
// The bounding box of the turned frame, rounded up to whole pixels.
void freeAngleSize(int width, int height, int degrees, int& turnedWidth, int& turnedHeight);

} // namespace RotationKernels
