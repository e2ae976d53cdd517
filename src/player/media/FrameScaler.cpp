#include "player/media/FrameScaler.h"

namespace {

// The source index, of count, whose cell holds the centre of cell i of size cells.
int nearest(int i, int size, int count) {
    return int((2 * qint64(i) + 1) * count / (2 * qint64(size)));
}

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
}

void FrameScaler::scaleRows(const PixelRows& picture, const PixelRows& scaled, int first,
                            int end) const {
    const int width = to_.width();
    const int* columns = columns_.data();
    for (int y = firstRow_[size_t(first)]; y < firstRow_[size_t(end)]; ++y) {
        const auto* from =
            reinterpret_cast<const quint32*>(picture.row(nearest(y, to_.height(), from_.height())));
        auto* to = reinterpret_cast<quint32*>(scaled.row(y));
        for (int x = 0; x < width; ++x)
            to[x] = from[columns[x]];
    }
}
