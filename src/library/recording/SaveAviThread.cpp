#include "library/recording/SaveAviThread.h"

#include "capture/LivePicture.h"
#include "library/recording/Synchronize.h"

SaveAviThread::SaveAviThread(const QString& fileName, LivePicture* picture, int previewWidth)
    : FileName(fileName)
    , picture_(picture)
    , rate_(frameRateFor(previewWidth)) {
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
    while (!terminated_.load()) {
        QThread::msleep(pauseMs);
        if (!terminated_.load())
            synchronize(this, [this] { WriteFrame(); });
    }
}
