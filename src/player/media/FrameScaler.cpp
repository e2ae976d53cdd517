#include "player/media/FrameScaler.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAVORIN_SCALER_AVX2 1
#include <immintrin.h>
#endif

namespace {

// The source index, of count, whose cell holds the centre of cell i of size cells.
int nearest(int i, int size, int count) {
    return int((2 * qint64(i) + 1) * count / (2 * qint64(size)));
}

// More spans than this cost more than picking the pixels one by one.
constexpr int mostSpans = 6;

#ifdef TAVORIN_SCALER_AVX2
bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// Eight pixels at a time: each of the spans is loaded once and permuted by the picks' offsets
// (of which the instruction reads the low three bits), and a pick takes the permuted pixel of
// the span its offset falls in. A gather of single pixels waits on memory eight times as often.
template <int spans>
__attribute__((target("avx2"))) void scaleGroups(const quint32* from, quint32* to,
                                                 const int* columns, const qint32* offsets,
                                                 int groups) {
    for (int g = 0; g < groups; ++g) {
        const quint32* span = from + columns[8 * g];
        const __m256i offset =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + 8 * g));
        __m256i picked = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(span)), offset);
        for (int s = 1; s < spans; ++s) {
            const __m256i pixels = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(span + 8 * s)), offset);
            const __m256i inSpan = _mm256_cmpgt_epi32(offset, _mm256_set1_epi32(8 * s - 1));
            picked = _mm256_blendv_epi8(picked, pixels, inSpan);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 8 * g), picked);
    }
}

using GroupScaler = void (*)(const quint32*, quint32*, const int*, const qint32*, int);
constexpr GroupScaler groupScalers[mostSpans] = {scaleGroups<1>, scaleGroups<2>, scaleGroups<3>,
                                                 scaleGroups<4>, scaleGroups<5>, scaleGroups<6>};
#endif

} // namespace

void FrameScaler::setSizes(QSize from, QSize to) {
    if (from == from_ && to == to_)
        return;
    from_ = from;
    to_ = to;
    columns_.resize(size_t(std::max(to.width(), 0)));
    for (int x = 0; x < to.width(); ++x)
        columns_[size_t(x)] = nearest(x, to.width(), from.width());
    firstRow_.assign(size_t(std::max(from.height(), 0)) + 1, std::max(to.height(), 0));
    for (int y = to.height() - 1; y >= 0; --y)
        firstRow_[size_t(nearest(y, to.height(), from.height()))] = y;
    for (int y = from.height() - 1; y >= 0; --y)
        firstRow_[size_t(y)] = std::min(firstRow_[size_t(y)], firstRow_[size_t(y) + 1]);

    groups_ = 0;
    spans_ = 0;
    groupOffsets_.clear();
#ifdef TAVORIN_SCALER_AVX2
    if (!hasAvx2())
        return;
    const int fullGroups = std::max(to.width(), 0) / 8;
    int widest = 0;
    for (int g = 0; g < fullGroups; ++g)
        widest = std::max(widest, columns_[size_t(8 * g + 7)] - columns_[size_t(8 * g)]);
    spans_ = widest / 8 + 1;
    if (spans_ > mostSpans)
        return;
    // A group whose spans would reach past the row's end is left to the pixel-by-pixel loop.
    while (groups_ < fullGroups && columns_[size_t(8 * groups_)] + 8 * spans_ <= from.width())
        ++groups_;
    groupOffsets_.resize(size_t(8 * groups_));
    for (int x = 0; x < 8 * groups_; ++x)
        groupOffsets_[size_t(x)] = columns_[size_t(x)] - columns_[size_t(x / 8 * 8)];
#endif
}

void FrameScaler::scaleRow(const quint32* from, quint32* to) const {
    int x = 0;
#ifdef TAVORIN_SCALER_AVX2
    if (groups_ > 0) {
        groupScalers[spans_ - 1](from, to, columns_.data(), groupOffsets_.data(), groups_);
        x = 8 * groups_;
    }
#endif
    const int width = to_.width();
    const int* columns = columns_.data();
    for (; x < width; ++x)
        to[x] = from[columns[x]];
}

int FrameScaler::pictureRowOf(int y) const {
    return nearest(y, to_.height(), from_.height());
}

void FrameScaler::scaleRows(const PixelRows& picture, const PixelRows& scaled, int first,
                            int end) const {
    scaleRowsOf([&](int y) { return reinterpret_cast<const quint32*>(picture.row(y)); }, scaled,
                first, end);
}
