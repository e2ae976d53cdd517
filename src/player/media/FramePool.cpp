#include "player/media/FramePool.h"

#include <atomic>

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
    return QImage();
}

void FramePool::give(const QImage& picture) {
    if (picture.isNull())
        return;
    if (int(pictures_.size()) >= capacity_)
        pictures_.erase(pictures_.begin());
    pictures_.push_back(picture);
}
