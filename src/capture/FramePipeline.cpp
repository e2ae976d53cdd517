#include "capture/FramePipeline.h"

#include "platform/BitmapView.h"
#include "platform/capture/CaptureDevice.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <exception>

FramePipeline::FramePipeline(Controls controls, const std::int32_t& rotationAngle, Hooks hooks,
                             QObject* parent)
    : QObject(parent)
    , controls_(controls)
    , rotationAngle_(rotationAngle)
    , hooks_(std::move(hooks))
    , rotator_(qRgb(128, 128, 128))
    , stamp_(QStringLiteral("Times New Roman")) {
    connect(controls_.Timer3, &QTimer::timeout, this, &FramePipeline::Timer3Timer);
}

void FramePipeline::setCapture(CaptureDevice* capture) {
    if (capture_)
        disconnect(capture_, nullptr, this, nullptr);
    capture_ = capture;
    if (capture_)
        connect(capture_, &CaptureDevice::newFrame, this, &FramePipeline::View1DShowNewFrame);
}

void FramePipeline::copyFrame() {
    QImage& picture = controls_.View1->bitmap();
    if (ImageRotator::normalizedAngle(rotationAngle_) == 0) {
        capture_->GetSample(picture);
        return;
    }
    if (capture_->GetSample(frame_))
        rotator_.rotate(frame_, rotationAngle_, picture);
}

void FramePipeline::View1DShowNewFrame() {
    if (!controls_.Timer3->isActive())
        controls_.Timer3->start();
    if (!capture_)
        return;
    try {
        copyFrame();
        controls_.View1->update();
        if (hooks_.pollButton && hooks_.pollButton() != 0 && hooks_.photoRequest)
            hooks_.photoRequest();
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
    controls_.View1->update();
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
    QImage& picture = controls_.View1->bitmap();
    if (picture.isNull())
        return;
    stamp_.draw(picture, dateTimeText(QDateTime::currentDateTime()), stampHeight(picture.width()));
}
