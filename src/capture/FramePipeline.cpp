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

QString FramePipeline::wantedStamp() const {
    return controls_.On1->isChecked() ? dateTimeText(QDateTime::currentDateTime()) : QString();
}

bool FramePipeline::copyFrame(const QString& stamp) {
    bool changed = true;
    // Turned straight out of the capture buffer into the picture: one pass over the frame.
    capture_->readSample([&](const QImage& frame, quint64 sequence) {
        QImage& picture = picture_.image();
        const Made wanted{sequence, frame.cacheKey(), format_.RotationAngle(), stamp,
                          picture.cacheKey()};
        // A refresh with no new frame, no new angle and the same stamp would make the same
        // picture again: it is left as it is, and so is the screen.
        if (!picture.isNull() && wanted == made_) {
            changed = false;
            return;
        }
        if (rotator_.rotate(frame, wanted.angle, picture))
            made_ = {sequence, wanted.frame, wanted.angle, QString(), picture.cacheKey()};
        else
            made_ = {};
    });
    return changed;
}

void FramePipeline::stampPicture(const QString& stamp) {
    QImage& picture = picture_.image();
    if (picture.isNull())
        return;
    const bool tracked = made_.picture == picture.cacheKey();
    stamp_.draw(picture, stamp, stampHeight(picture.width()));
    if (tracked) {
        made_.stamp = stamp;
        made_.picture = picture.cacheKey();
    }
}

void FramePipeline::View1DShowNewFrame() {
    if (!controls_.Timer3->isActive())
        controls_.Timer3->start();
    if (!capture_)
        return;
    try {
        const QString stamp = wantedStamp();
        const bool changed = copyFrame(stamp);
        if (changed)
            picture_.publish();
        if (pollButton_ && pollButton_() != 0)
            emit photoRequested();
        if (changed && !stamp.isEmpty())
            stampPicture(stamp);
    } catch (const std::exception&) {
        // A frame that fails is dropped; the next one starts afresh.
    }
}

void FramePipeline::Timer3Timer() {
    if (!capture_ || !capture_->Connected())
        return;
    const QString stamp = wantedStamp();
    if (!copyFrame(stamp))
        return;
    if (!stamp.isEmpty())
        stampPicture(stamp);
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
    stampPicture(dateTimeText(QDateTime::currentDateTime()));
}
