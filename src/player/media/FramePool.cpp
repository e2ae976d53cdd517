#include "player/media/FramePool.h"

#include <atomic>
#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr size_t largePage = size_t(2) << 20;
constexpr qsizetype rowAlignment = 64;

} // namespace

QImage FramePool::take(QSize size) {
    // The picture given back last is the likeliest to be still in the cache.
    for (auto it = pictures_.rbegin(); it != pictures_.rend(); ++it) {
        if (it->size() != size || !it->isDetached())
            continue;
        // The last other holder's reads of the pixels happen before the pool writes them.
        std::atomic_thread_fence(std::memory_order_acquire);
        QImage picture = std::move(*it);
        pictures_.erase(std::next(it).base());
        return picture;
    }
    return make(size);
}

void FramePool::give(const QImage& picture) {
    if (picture.isNull())
        return;
    if (int(pictures_.size()) >= capacity_)
        pictures_.erase(pictures_.begin());
    pictures_.push_back(picture);
}

QImage FramePool::make(QSize size) {
    if (size.isEmpty())
        return QImage();
    const qsizetype stride =
        (qsizetype(size.width()) * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
    const size_t bytes = size_t(stride) * size_t(size.height());
    // Below a large page the memory would only be rounded up for nothing.
    const size_t alignment = bytes >= largePage ? largePage : size_t(rowAlignment);
    const size_t allocated = (bytes + alignment - 1) / alignment * alignment;
    void* pixels = std::aligned_alloc(alignment, allocated);
    if (!pixels)
        return QImage();
#ifdef MADV_HUGEPAGE
    if (alignment == largePage)
        ::madvise(pixels, allocated, MADV_HUGEPAGE);
#endif
    return QImage(
        static_cast<uchar*>(pixels), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* p) { std::free(p); }, pixels);
}
