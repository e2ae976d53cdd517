#include "library/recording/VideoRecorder.h"

#include "capture/LiveFormat.h"
#include "capture/LivePicture.h"
#include "library/recording/SaveAviThread.h"
#include "platform/SafeSaveFile.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int stopPauseMs = 20;
constexpr int stopSettleMs = 600;

QIcon withRedDot(const QIcon& icon) {
    QIcon marked;
    const QList<QSize> sizes =
        icon.availableSizes().isEmpty() ? QList<QSize>{QSize(32, 32)} : icon.availableSizes();
    for (const QSize& size : sizes) {
        QPixmap pixmap = icon.pixmap(size);
        if (pixmap.isNull()) {
            pixmap = QPixmap(size);
            pixmap.fill(Qt::transparent);
        }
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(220, 0, 0));
        const int d = qMax(6, pixmap.width() / 3);
        painter.drawEllipse(pixmap.width() - d - 1, 1, d, d);
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}

// The still of the start, replaced whole; when it cannot be made, an older still is removed so
// that the entry gets no thumbnail rather than another recording's.
void saveStill(const QImage& picture, const QString& path) {
    SafeSaveFile file(path);
    if (!picture.isNull() && file.open()) {
        QImageWriter writer(file.device(), "bmp");
        if (writer.write(picture) && file.commit())
            return;
        file.cancel();
    }
    QFile::remove(path);
}

} // namespace

VideoRecorder::VideoRecorder(Controls controls, LivePicture& picture, const LiveFormat& format,
                             const QString& videoFolder, Glyphs glyphs,
                             std::function<CaptureDevice*()> capture, Clock clock, QObject* parent)
    : QObject(parent)
    , controls_(controls)
    , picture_(picture)
    , format_(format)
    , videoFolder_(videoFolder)
    , glyphs_(std::move(glyphs))
    , capture_(std::move(capture))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {
    if (glyphs_.image2.isNull())
        glyphs_.image2 = withRedDot(glyphs_.image1);
}

VideoRecorder::~VideoRecorder() {
    if (AviThread_) {
        AviThread_->StopRecording();
        AviThread_ = nullptr;
    }
    waitForThreads();
}

QString VideoRecorder::videoName(const QDateTime& when) {
    return QLocale::c().toString(when, QStringLiteral("yyyyMMddHHmmss"));
}

void VideoRecorder::Video1Click() {
    const QString name = videoName(clock_());
    const CaptureDevice* capture = capture_ ? capture_() : nullptr;
    if (!capture || !capture->Connected() || !capture->Running())
        return;
    if (Recording_ == 1)
        stop();
    else
        start(name);
}

QString VideoRecorder::freeVideoPath(const QString& folder, const QString& name) const {
    // Two recordings started within one second would share a name; the later one gets a number
    // instead of destroying the earlier file.
    const auto taken = [this](const QString& path) {
        return pathsUsed_.contains(path) || QFileInfo::exists(path);
    };
    QString path = folder + name + QStringLiteral(".avi");
    for (int n = 2; taken(path); ++n)
        path = folder + name + QStringLiteral("-%1.avi").arg(n);
    return path;
}

void VideoRecorder::start(const QString& name) {
    controls_.Timer1->start();
    const QString folder = videoFolder_;
    const QString path = freeVideoPath(folder, name);
    pathsUsed_.insert(path);
    AviThread_ = new SaveAviThread(path, &picture_, format_.CaptureWidth(), limits_);
    // A file that takes no more frames ends the recording as a stop does, once the write that
    // found it out has returned.
    connect(
        AviThread_, &SaveAviThread::fileFull, this,
        [this, thread = AviThread_] {
            if (thread == AviThread_ && Recording_ == 1)
                stop();
        },
        Qt::QueuedConnection);
    threads_.removeIf([](const QPointer<SaveAviThread>& t) { return t.isNull(); });
    threads_.append(AviThread_);
    // Kept with the recording, so a folder changed meanwhile cannot lend it another still.
    stillPath_ = folder + thumbName;
    saveStill(picture_.image(), stillPath_);
    Recording_ = 1;
    emit recordingStarted();
}

void VideoRecorder::stop() {
    Recording_ = 0;
    QString path;
    if (AviThread_) {
        path = AviThread_->FileName;
        AviThread_->StopRecording();
        AviThread_ = nullptr;
    }
    // A file that could not be made is not listed as if it had been recorded.
    if (!path.isEmpty() && QFileInfo::exists(path))
        listVideo(path);
    QThread::msleep(stopPauseMs);
    controls_.Timer1->stop();
    QThread::msleep(stopSettleMs);
    showButtonImage(1);
    emit recordingStopped();
}

void VideoRecorder::AbortRecording() {
    if (Recording_ == 1) {
        controls_.Timer1->stop();
        Recording_ = 0;
    }
    if (AviThread_) {
        AviThread_->StopRecording();
        // Closed now: a file with a frame in it is a video the user must be able to find.
        if (AviThread_->framesWritten() > 0)
            listVideo(AviThread_->FileName);
        AviThread_ = nullptr;
    }
}

void VideoRecorder::listVideo(const QString& path) {
    ThumbnailList* list = controls_.VideoList;
    const QImage still = ThumbnailCodec::readThumbnail(stillPath_, list->thumbnailSize());
    list->appendImage(still, path, QFileInfo(path).fileName());
}

void VideoRecorder::showButtonImage(int image) {
    buttonImage_ = image;
    controls_.VideoButton->setIcon(image == 2 ? glyphs_.image2 : glyphs_.image1);
}

void VideoRecorder::Timer1Timer() {
    showButtonImage(buttonImage_ == 2 ? 1 : 2);
}

void VideoRecorder::waitForThreads() {
    for (const QPointer<SaveAviThread>& thread : std::as_const(threads_)) {
        if (!thread || thread == AviThread_)
            continue;
        // Its last request may be queued for this thread: serve it while waiting, or neither
        // side would ever go on.
        while (!thread->wait(QDeadlineTimer(5)))
            QCoreApplication::sendPostedEvents(thread, QEvent::MetaCall);
        delete thread.data();
    }
    threads_.removeIf([this](const QPointer<SaveAviThread>& t) { return !t || t != AviThread_; });
}
