#include "library/recording/SaveAviThread.h"

#include "library/recording/Synchronize.h"
#include "platform/BitmapView.h"

SaveAviThread::SaveAviThread(const QString& fileName, BitmapView* liveView, int previewWidth)
    : FileName(fileName)
    , view_(liveView)
    , rate_(frameRateFor(previewWidth)) {
    // Deleted on the GUI thread once run() has returned.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    synchronize(this, [this] { OpenAviFile(); });
    start();
}

SaveAviThread::~SaveAviThread() = default;

bool SaveAviThread::openAtPictureSize() {
    const QImage& picture = view_->bitmap();
    return writer_.open(FileName, picture.width(), picture.height(), rate_);
}

void SaveAviThread::OpenAviFile() {
    // The frame size is the live picture's; before the first frame there is none to take.
    if (!view_ || view_->bitmap().isNull()) {
        openWithFirstPicture_ = true;
        return;
    }
    openAtPictureSize(); // a file that cannot be made records nothing, silently
}

void SaveAviThread::WriteFrame() {
    if (terminated_.load() || !view_)
        return;
    if (!writer_.isOpen()) {
        if (!openWithFirstPicture_ || view_->bitmap().isNull())
            return;
        openWithFirstPicture_ = false;
        if (!openAtPictureSize())
            return;
    }
    writer_.writeFrame(view_->bitmap());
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
