#pragma once

#include <QImage>
#include <vector>

// Frame pictures kept for reuse, so that a playing video does not allocate (and fault in) a
// fresh buffer for every frame. A picture is reused once no one but the pool holds it.
class FramePool {
public:
    explicit FramePool(int capacity = 4)
        : capacity_(capacity) {}

    // A 32-bit picture of this size that no one else shares, its pixels left as they were: a
    // used one when the pool holds one, else a new one.
    QImage take(QSize size);
    // Keeps picture for reuse once its other holders let it go.
    void give(const QImage& picture);

    // A new 32-bit picture whose rows start on 64-byte lines (as swscale writes them), on
    // memory the system may back with large pages: a frame several megabytes large then costs
    // a few page-table entries instead of a thousand.
    static QImage make(QSize size);

private:
    int capacity_;
    std::vector<QImage> pictures_;
};
