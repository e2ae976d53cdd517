#include "platform/image/RotationKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#define TAVORIN_ROTATION_SSE2 1
#endif

namespace RotationKernels {
namespace {

// A streaming tile is one 64-byte cache line of pixels square, so each of its rows fills a line.
constexpr int StreamTile = 16;
// Cached tiles are larger: their rows share the cost of the lines they straddle.
constexpr int CachedTile = 32;

// Frames at least this large do not stay in the cache between their reading and their display,
// so their turned copy is written around it, saving the read of every written line.
qsizetype streamingBytes() {
    static const qsizetype bytes = [] {
        long cache = -1;
#ifdef _SC_LEVEL3_CACHE_SIZE
        cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
#endif
        return cache > 0 ? qsizetype(cache) / 2 : qsizetype(16) << 20;
    }();
    return bytes;
}

inline const quint32* row(const ConstPlane& p, int y) {
    return p.bits + qsizetype(y) * p.stride;
}
inline quint32* row(const Plane& p, int y) {
    return p.bits + qsizetype(y) * p.stride;
}

// Where source pixel (x, y) lands after a quarter turn of a w × h source.
inline quint32& landing(const Plane& dst, int w, int h, int x, int y, bool clockwise) {
    return clockwise ? row(dst, x)[h - 1 - y] : row(dst, w - 1 - x)[y];
}

void quarterTurnBlock(const ConstPlane& src, const Plane& dst, int x0, int x1, int y0, int y1,
                      bool clockwise) {
    for (int y = y0; y < y1; ++y) {
        const quint32* s = row(src, y);
        for (int x = x0; x < x1; ++x)
            landing(dst, src.width, src.height, x, y, clockwise) = s[x];
    }
}

#if TAVORIN_ROTATION_SSE2

// Loads four rows of four pixels and turns them into four columns: cN holds column N top down.
inline void transpose4(const quint32* s, qsizetype stride, __m128i& c0, __m128i& c1, __m128i& c2,
                       __m128i& c3) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + stride));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * stride));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * stride));
    const __m128i ab0 = _mm_unpacklo_epi32(a, b);
    const __m128i cd0 = _mm_unpacklo_epi32(c, d);
    const __m128i ab1 = _mm_unpackhi_epi32(a, b);
    const __m128i cd1 = _mm_unpackhi_epi32(c, d);
    c0 = _mm_unpacklo_epi64(ab0, cd0);
    c1 = _mm_unpackhi_epi64(ab0, cd0);
    c2 = _mm_unpacklo_epi64(ab1, cd1);
    c3 = _mm_unpackhi_epi64(ab1, cd1);
}

inline __m128i reversed(__m128i v) {
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

inline void store(quint32* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Asks for the lines of the source tile at (tx, ty) and of the places it lands, one tile ahead.
// Inlined by force: as a call of its own, the compiler finds it without effect and drops it.
[[gnu::always_inline]] inline void prefetchTile(const ConstPlane& src, const Plane& dst, int tx,
                                                int ty, bool clockwise) {
    const int w = src.width, h = src.height;
    if (tx >= w) {
        tx = 0;
        ty += CachedTile;
    }
    if (ty >= h)
        return;
    const int xe = std::min(tx + CachedTile, w), ye = std::min(ty + CachedTile, h);
    for (int y = ty; y < ye; ++y)
        for (int x = tx; x < xe; x += StreamTile)
            __builtin_prefetch(row(src, y) + x, 0, 3);
    for (int x = tx; x < xe; ++x) {
        quint32* first = &landing(dst, w, h, x, clockwise ? ye - 1 : ty, clockwise);
        for (int k = 0; k < ye - ty; k += StreamTile)
            __builtin_prefetch(first + k, 1, 3);
    }
}

// Four-by-four transposes over cache-sized tiles of the source, with the next tile fetched
// while this one is turned.
template <bool clockwise> void quarterTurnCached(const ConstPlane& src, const Plane& dst) {
    const int w = src.width, h = src.height;
    const qsizetype ss = src.stride;
    const qsizetype step = clockwise ? dst.stride : -dst.stride;
    for (int ty = 0; ty < h; ty += CachedTile) {
        const int ye = std::min(ty + CachedTile, h);
        for (int tx = 0; tx < w; tx += CachedTile) {
            const int xe = std::min(tx + CachedTile, w);
            prefetchTile(src, dst, tx + CachedTile, ty, clockwise);
            int y = ty;
            for (; y + 4 <= ye; y += 4) {
                const quint32* s = row(src, y);
                // The column of source pixels (tx, y..y+3) lands here, the next column one
                // destination row further.
                quint32* d = clockwise ? &landing(dst, w, h, tx, y + 3, true)
                                       : &landing(dst, w, h, tx, y, false);
                int x = tx;
                for (; x + 4 <= xe; x += 4, d += 4 * step) {
                    __m128i c0, c1, c2, c3;
                    transpose4(s + x, ss, c0, c1, c2, c3);
                    if constexpr (clockwise) {
                        c0 = reversed(c0);
                        c1 = reversed(c1);
                        c2 = reversed(c2);
                        c3 = reversed(c3);
                    }
                    store(d, c0);
                    store(d + step, c1);
                    store(d + 2 * step, c2);
                    store(d + 3 * step, c3);
                }
                quarterTurnBlock(src, dst, x, xe, y, y + 4, clockwise);
            }
            quarterTurnBlock(src, dst, tx, xe, y, ye, clockwise);
        }
    }
}

// For frames larger than the cache: each 16 × 16 tile is turned into a buffer and written out
// as whole cache lines with non-temporal stores. Needs destination rows on 64-byte boundaries;
// source bands are laid so that every tile lands on whole lines.
template <bool clockwise> void quarterTurnStreaming(const ConstPlane& src, const Plane& dst) {
    constexpr int T = StreamTile;
    const int w = src.width, h = src.height;
    const qsizetype ss = src.stride;
    alignas(64) quint32 tile[T][T];
    // Clockwise, source row y lands in column h-1-y: bands counted from the bottom keep the
    // columns on line boundaries, and the rows above the first band are done one by one.
    const int firstBand = clockwise ? h % T : 0;
    quarterTurnBlock(src, dst, 0, w, 0, firstBand, clockwise);
    for (int ty = firstBand; ty < h; ty += T) {
        if (ty + T > h) {
            quarterTurnBlock(src, dst, 0, w, ty, h, clockwise);
            break;
        }
        const quint32* band = row(src, ty);
        const int column = clockwise ? h - T - ty : ty;
        int tx = 0;
        for (; tx + T <= w; tx += T) {
            for (int y = 0; y < T; ++y)
                __builtin_prefetch(band + y * ss + tx + T, 0, 0);
            for (int i = 0; i < T; i += 4) {
                for (int j = 0; j < T; j += 4) {
                    __m128i c0, c1, c2, c3;
                    transpose4(band + i * ss + tx + j, ss, c0, c1, c2, c3);
                    if constexpr (clockwise) {
                        const int at = T - 4 - i;
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[j][at]), reversed(c0));
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[j + 1][at]), reversed(c1));
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[j + 2][at]), reversed(c2));
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[j + 3][at]), reversed(c3));
                    } else {
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[T - 1 - j][i]), c0);
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[T - 2 - j][i]), c1);
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[T - 3 - j][i]), c2);
                        _mm_store_si128(reinterpret_cast<__m128i*>(&tile[T - 4 - j][i]), c3);
                    }
                }
            }
            // Tile row k is destination row firstRow + k.
            const int firstRow = clockwise ? tx : w - T - tx;
            for (int k = 0; k < T; ++k) {
                auto* d = reinterpret_cast<__m128i*>(row(dst, firstRow + k) + column);
                const auto* t = reinterpret_cast<const __m128i*>(tile[k]);
                for (int q = 0; q < T / 4; ++q)
                    _mm_stream_si128(d + q, _mm_load_si128(t + q));
            }
        }
        quarterTurnBlock(src, dst, tx, w, ty, ty + T, clockwise);
    }
    _mm_sfence();
}

#endif // TAVORIN_ROTATION_SSE2

} // namespace

void quarterTurn(const ConstPlane& src, const Plane& dst, bool clockwise, Stores stores) {
#if TAVORIN_ROTATION_SSE2
    const bool linesAligned =
        (reinterpret_cast<quintptr>(dst.bits) % 64) == 0 && (dst.stride % StreamTile) == 0;
    if (stores == Stores::Automatic)
        stores = qsizetype(src.width) * src.height * 4 >= streamingBytes() ? Stores::Streaming
                                                                           : Stores::Cached;
    if (stores == Stores::Streaming && linesAligned) {
        if (clockwise)
            quarterTurnStreaming<true>(src, dst);
        else
            quarterTurnStreaming<false>(src, dst);
    } else if (clockwise) {
        quarterTurnCached<true>(src, dst);
    } else {
        quarterTurnCached<false>(src, dst);
    }
#else
    Q_UNUSED(stores);
    for (int ty = 0; ty < src.height; ty += CachedTile)
        for (int tx = 0; tx < src.width; tx += CachedTile)
            quarterTurnBlock(src, dst, tx, std::min(tx + CachedTile, src.width), ty,
                             std::min(ty + CachedTile, src.height), clockwise);
#endif
}

namespace {

// d[x] = s[n-1-x] for x < n; s and d do not overlap.
inline void reverseRow(const quint32* s, quint32* d, int n) {
    int x = 0;
#if TAVORIN_ROTATION_SSE2
    for (; x + 4 <= n; x += 4)
        store(d + x, reversed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4 - x))));
#endif
    for (; x < n; ++x)
        d[x] = s[n - 1 - x];
}

// Exchanges a[x] with b[n-1-x] for every x; a and b are different rows.
inline void swapReversed(quint32* a, quint32* b, int n) {
    int x = 0;
#if TAVORIN_ROTATION_SSE2
    for (; x + 4 <= n; x += 4) {
        auto* pa = reinterpret_cast<__m128i*>(a + x);
        auto* pb = reinterpret_cast<__m128i*>(b + n - 4 - x);
        const __m128i va = _mm_loadu_si128(pa);
        const __m128i vb = _mm_loadu_si128(pb);
        _mm_storeu_si128(pa, reversed(vb));
        _mm_storeu_si128(pb, reversed(va));
    }
#endif
    for (; x < n; ++x)
        std::swap(a[x], b[n - 1 - x]);
}

} // namespace

void halfTurn(const ConstPlane& src, const Plane& dst) {
    for (int y = 0; y < src.height; ++y)
        reverseRow(row(src, src.height - 1 - y), row(dst, y), src.width);
}

void halfTurnInPlace(const Plane& plane) {
    const int h = plane.height;
    for (int y = 0; y < h / 2; ++y)
        swapReversed(row(plane, y), row(plane, h - 1 - y), plane.width);
    if (h % 2) {
        quint32* middle = row(plane, h / 2);
        std::reverse(middle, middle + plane.width);
    }
}

void freeAngleSize(int width, int height, int degrees, int& turnedWidth, int& turnedHeight) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // The slack keeps an extent that is whole but for rounding from gaining a pixel.
    constexpr double slack = 1e-6;
    turnedWidth = std::max(1, int(std::ceil(width * c + height * s - slack)));
    turnedHeight = std::max(1, int(std::ceil(width * s + height * c - slack)));
}

namespace {

qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

qint64 ceilDiv(qint64 a, qint64 b) {
    return -floorDiv(-a, b);
}

// The x for which 0 <= start + x·step < limit, as [first, last]; empty when first > last.
void insideSpan(qint64 start, qint64 step, qint64 limit, qint64& first, qint64& last) {
    if (step > 0) {
        first = std::max(first, ceilDiv(-start, step));
        last = std::min(last, floorDiv(limit - 1 - start, step));
    } else if (step < 0) {
        first = std::max(first, ceilDiv(limit - 1 - start, step));
        last = std::min(last, floorDiv(-start, step));
    } else if (start < 0 || start >= limit) {
        first = 1;
        last = 0;
    }
}

} // namespace

namespace {

// The source pixels a run of destination pixels takes, stepping (sx, sy) by (stepX, stepY) in
// fixed point with 32 fraction bits; every sample lies inside the source.
void gatherRun(const ConstPlane& src, qint64 sx, qint64 sy, qint64 stepX, qint64 stepY, quint32* d,
               int count) {
    for (int i = 0; i < count; ++i, sx += stepX, sy += stepY)
        d[i] = src.bits[(sy >> 32) * src.stride + (sx >> 32)];
}

#if defined(__x86_64__) || defined(__i386__)
#define TAVORIN_ROTATION_AVX2 1

// The same samples, eight at a time through the processor's gather. The positions stay in 64
// bits, as in the plain loop, so both pick the very same pixels; lanes of a hold the even
// pixels of a group of eight and lanes of b the odd ones, so that the whole parts, the upper
// halves of the lanes, interleave into pixel order with one blend.
[[gnu::target("avx2")]] void gatherRunAvx2(const ConstPlane& src, qint64 sx, qint64 sy,
                                           qint64 stepX, qint64 stepY, quint32* d, int count) {
    int i = 0;
    if (count >= 8) {
        const __m256i step2X = _mm256_set1_epi64x(2 * stepX),
                      step2Y = _mm256_set1_epi64x(2 * stepY);
        const __m256i evenX = _mm256_set_epi64x(sx + 6 * stepX, sx + 4 * stepX, sx + 2 * stepX, sx);
        const __m256i evenY = _mm256_set_epi64x(sy + 6 * stepY, sy + 4 * stepY, sy + 2 * stepY, sy);
        __m256i ax = evenX, ay = evenY;
        __m256i bx = _mm256_add_epi64(evenX, _mm256_set1_epi64x(stepX));
        __m256i by = _mm256_add_epi64(evenY, _mm256_set1_epi64x(stepY));
        const __m256i step8X = _mm256_slli_epi64(step2X, 2), step8Y = _mm256_slli_epi64(step2Y, 2);
        const __m256i stride = _mm256_set1_epi32(int(src.stride));
        const int* base = reinterpret_cast<const int*>(src.bits);
        for (; i + 8 <= count; i += 8) {
            const __m256i x = _mm256_blend_epi32(_mm256_srli_epi64(ax, 32), bx, 0xaa);
            const __m256i y = _mm256_blend_epi32(_mm256_srli_epi64(ay, 32), by, 0xaa);
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y, stride), x);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                                _mm256_i32gather_epi32(base, at, 4));
            ax = _mm256_add_epi64(ax, step8X);
            bx = _mm256_add_epi64(bx, step8X);
            ay = _mm256_add_epi64(ay, step8Y);
            by = _mm256_add_epi64(by, step8Y);
        }
    }
    gatherRun(src, sx + i * stepX, sy + i * stepY, stepX, stepY, d + i, count - i);
}

bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

// A tile of destination rows is this many rows high and columns wide: its source lies on few
// enough pages and lines to stay in the nearest caches while it is read.
constexpr int FreeTileRows = 32;
constexpr int FreeTileColumns = 128;

// Where one destination row samples the source: its first sample and the stretch of it that
// falls inside the source, [first, last], empty when first > last.
struct RowSpan {
    qint64 fx = 0, fy = 0;
    qint64 first = 0, last = -1;
};

} // namespace

void freeAngle(const ConstPlane& src, const Plane& dst, int degrees, quint32 background) {
    freeAngleRows(src, dst, degrees, background, 0, dst.height);
}

void freeAngleRows(const ConstPlane& src, const Plane& dst, int degrees, quint32 background,
                   int firstRow, int endRow) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // Inverse map, y pointing down: a destination offset (dx, dy) from the centre samples the
    // source at (c·dx − s·dy, s·dx + c·dy) from its centre. Fixed point with 32 fraction bits
    // steps along a row.
    constexpr double one = 4294967296.0;
    const qint64 stepX = std::llround(c * one);
    const qint64 stepY = std::llround(s * one);
    const qint64 limitX = qint64(src.width) << 32, limitY = qint64(src.height) << 32;
    const double dx0 = 0.5 - dst.width / 2.0;
    auto gather = gatherRun;
#if TAVORIN_ROTATION_AVX2
    // The gather's 32-bit offsets reach the whole source.
    if (hasAvx2() && qint64(src.height) * src.stride < (qint64(1) << 31))
        gather = gatherRunAvx2;
#endif
    RowSpan spans[FreeTileRows];
    for (int ty = std::max(0, firstRow); ty < std::min(endRow, dst.height); ty += FreeTileRows) {
        const int rows = std::min(FreeTileRows, std::min(endRow, dst.height) - ty);
        for (int k = 0; k < rows; ++k) {
            const double dy = ty + k + 0.5 - dst.height / 2.0;
            RowSpan& span = spans[k];
            span.fx = std::llround((src.width / 2.0 + c * dx0 - s * dy) * one);
            span.fy = std::llround((src.height / 2.0 + s * dx0 + c * dy) * one);
            // The source covers one stretch of each row, found with the same arithmetic as
            // the samples, so the stretch needs no test per pixel.
            span.first = 0;
            span.last = dst.width - 1;
            insideSpan(span.fx, stepX, limitX, span.first, span.last);
            insideSpan(span.fy, stepY, limitY, span.first, span.last);
        }
        for (int tx = 0; tx < dst.width; tx += FreeTileColumns) {
            const int te = std::min(dst.width, tx + FreeTileColumns);
            for (int k = 0; k < rows; ++k) {
                const RowSpan& span = spans[k];
                quint32* d = row(dst, ty + k);
                const int first = int(std::clamp<qint64>(span.first, tx, te));
                const int end = std::max(first, int(std::clamp<qint64>(span.last + 1, tx, te)));
                std::fill(d + tx, d + first, background);
                if (end > first)
                    gather(src, span.fx + first * stepX, span.fy + first * stepY, stepX, stepY,
                           d + first, end - first);
                std::fill(d + end, d + te, background);
            }
        }
    }
}

} // namespace RotationKernels
