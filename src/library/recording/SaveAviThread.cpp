#include "library/recording/SaveAviThread.h"

#include "capture/LivePicture.h"
#include "library/recording/Synchronize.h"

#include <chrono>
#include <thread>

SaveAviThread::SaveAviThread(const QString& fileName, LivePicture* picture, int previewWidth,
                             AviWriter::Limits limits)
    : FileName(fileName)
    , picture_(picture)
    , rate_(frameRateFor(previewWidth))
    , writer_(limits) {
    // Deleted on the GUI thread once run() has returned.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    synchronize(this, [this] { OpenAviFile(); });
    start();
}

SaveAviThread::~SaveAviThread() = default;

bool SaveAviThread::openAtPictureSize() {
    const QImage& picture = picture_->image();
    return writer_.open(FileName, picture.width(), picture.height(), rate_);
}

void SaveAviThread::OpenAviFile() {
    // The frame size is the live picture's; before the first frame there is none to take.
    if (!picture_ || picture_->isNull()) {
        openWithFirstPicture_ = true;
        return;
    }
    openAtPictureSize(); // a file that cannot be made records nothing, silently
}

void SaveAviThread::WriteFrame() {
    if (terminated_.load() || !picture_)
        return;
    if (!writer_.isOpen()) {
        if (!openWithFirstPicture_ || picture_->isNull())
            return;
        openWithFirstPicture_ = false;
        if (!openAtPictureSize())
            return;
    }
    writer_.writeFrame(picture_->image());
    if (writer_.stopped() && !fullReported_) {
        fullReported_ = true;
        emit fileFull();
    }
}

void SaveAviThread::CloseAviFile() {
    if (terminated_.load())
        return;
    writer_.close();
}

void SaveAviThread::StopRecording() {
    synchronize(this, [this] { CloseAviFile(); });
    terminated_.store(true);
}

void SaveAviThread::run() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto due = [&](qint64 frame) {
        return start + std::chrono::nanoseconds(frame * 1'000'000'000 / rate_);
    };
    for (qint64 frame = 0; !terminated_.load(); ++frame) {
        // Behind by more than a second: the GUI thread was away, and that time is let go.
        const Clock::time_point now = Clock::now();
        if (now - due(frame) > std::chrono::seconds(1))
            frame = (now - start) * rate_ / std::chrono::seconds(1);
        std::this_thread::sleep_until(due(frame));
        if (!terminated_.load())
            synchronize(this, [this] { WriteFrame(); });
    }
}
