#include "library/avi/AviWriter.h"

#include "library/avi/AviFrameQueue.h"
#include "library/avi/DibFrameConverter.h"

#include <QImage>
#include <algorithm>

namespace {
constexpr int fewestBuffers = 2; // one being filled while one is written
constexpr int mostBuffers = 64;
} // namespace

AviWriter::AviWriter()
    : AviWriter(Limits{}) {}

AviWriter::AviWriter(Limits limits)
    : limits_(limits) {}

AviWriter::~AviWriter() {
    close();
}

bool AviWriter::open(const QString& path, int width, int height, int rate) {
    close();
    auto muxer = std::make_unique<AviMuxer>(limits_.segmentBytes, limits_.minimumFreeBytes);
    if (!muxer->open(path, width, height, rate))
        return false;
    muxer_ = std::move(muxer);
    converter_ = std::make_unique<DibFrameConverter>(width, height);
    const qint64 chunkBytes = muxer_->chunkBytes();
    const int buffers =
        int(std::clamp<qint64>(limits_.queueBytes / chunkBytes, fewestBuffers, mostBuffers));
    queue_ = std::make_unique<AviFrameQueue>(chunkBytes, buffers);
    stopped_ = false;
    written_ = 0;
    dropped_ = 0;
    writer_ = std::thread(&AviWriter::writeLoop, this);
    open_ = true;
    return true;
}

void AviWriter::writeFrame(const QImage& image) {
    if (!open_)
        return;
    AviFrameQueue::Buffer buffer = stopped_ ? nullptr : queue_->acquire();
    if (!buffer) {
        ++dropped_;
        return;
    }
    AviMuxer::putChunkHeader(buffer.get(), converter_->frameBytes());
    converter_->convert(image, buffer.get() + 8);
    queue_->submit(std::move(buffer));
}

void AviWriter::writeLoop() {
    while (AviFrameQueue::Buffer buffer = queue_->take()) {
        const bool appended = !stopped_ && muxer_->appendFrame(buffer.get());
        if (muxer_->stopped())
            stopped_ = true;
        // Back in the pool before it is counted, so a count never promises a busy buffer.
        queue_->recycle(std::move(buffer));
        ++(appended ? written_ : dropped_);
    }
}

void AviWriter::close() {
    if (!open_)
        return;
    open_ = false;
    queue_->closeInput();
    writer_.join();
    muxer_->finish();
    // Frames given up to make room for the indexes no longer count as written.
    const qint64 kept = muxer_->totalFrames();
    dropped_ += written_ - kept;
    written_ = kept;
    queue_.reset();
    converter_.reset();
    muxer_.reset();
}
