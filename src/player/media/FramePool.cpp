#include "player/media/FramePool.h"

#include <atomic>

QImage FramePool::take(QSize size) {
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        if (it->size() != size || !it->isDetached())
            continue;
        // The last other holder's reads of the pixels happen before the pool writes them.
        std::atomic_thread_fence(std::memory_order_acquire);
        QImage picture = std::move(*it);
        pictures_.erase(it);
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
