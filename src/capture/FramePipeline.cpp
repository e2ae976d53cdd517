#include "capture/FramePipeline.h"

#include "capture/LiveFormat.h"
#include "capture/LivePicture.h"
#include "platform/capture/CaptureDevice.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <exception>

FramePipeline::FramePipeline(Controls controls, const LiveFormat& format, LivePicture& picture,
                             QObject* parent)
    : QObject(parent)
    , controls_(controls)
    , format_(format)
    , picture_(picture)
    , rotator_(qRgb(128, 128, 128))
    , stamp_(QStringLiteral("Times New Roman")) {
    rotator_.setWorkers(&workers_);
    connect(controls_.Timer3, &QTimer::timeout, this, &FramePipeline::Timer3Timer);
}

void FramePipeline::setCapture(CaptureDevice* capture) {
    if (capture_)
        disconnect(capture_, nullptr, this, nullptr);
    capture_ = capture;
    if (capture_)
        connect(capture_, &CaptureDevice::newFrame, this, &FramePipeline::View1DShowNewFrame);
}

void FramePipeline::setButtonPoll(std::function<int()> poll) {
    pollButton_ = std::move(poll);
}

void FramePipeline::copyFrame() {
    // Turned straight out of the capture buffer into the picture: one pass over the frame.
    capture_->readSample([this](const QImage& frame) {
        rotator_.rotate(frame, format_.RotationAngle(), picture_.image());
    });
}

void FramePipeline::View1DShowNewFrame() {
    if (!controls_.Timer3->isActive())
        controls_.Timer3->start();
    if (!capture_)
        return;
    try {
        copyFrame();
        picture_.publish();
        if (pollButton_ && pollButton_() != 0)
            emit photoRequested();
        if (controls_.On1->isChecked())
            DrawDateOverlay();
    } catch (const std::exception&) {
        // A frame that fails is dropped; the next one starts afresh.
    }
}

void FramePipeline::Timer3Timer() {
    if (!capture_ || !capture_->Connected())
        return;
    copyFrame();
    if (controls_.On1->isChecked())
        DrawDateOverlay();
    picture_.publish();
}

QString FramePipeline::dateTimeText(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    // The long time format, without the time zone that some locales add to it.
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    const QString timeFormat = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), timeFormat);
}

void FramePipeline::DrawDateOverlay() {
    QImage& picture = picture_.image();
    if (picture.isNull())
        return;
    stamp_.draw(picture, dateTimeText(QDateTime::currentDateTime()), stampHeight(picture.width()));
}
