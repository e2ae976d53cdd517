#pragma once

#include <QImage>
#include <vector>

// Frame pictures kept for reuse, so that a playing video does not allocate (and fault in) a
// fresh buffer for every frame. A picture is reused once no one but the pool holds it.
class FramePool {
public:
    explicit FramePool(int capacity = 4)
        : capacity_(capacity) {}

    // A picture of this size that no one else shares, its pixels left as they were; a null one
    // when the pool holds none, for the decoder to make.
    QImage take(QSize size);
    // Keeps picture for reuse once its other holders let it go.
    void give(const QImage& picture);

private:
    int capacity_;
    std::vector<QImage> pictures_;
};
