#include "library/photo/PhotoCapture.h"

#include "capture/LivePicture.h"
#include "library/photo/TickCounter.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QDateTime>
#include <QLocale>

PhotoCapture::PhotoCapture(Controls controls, const LivePicture& picture,
                           const QString& photoFolder, std::function<CaptureDevice*()> capture)
    : controls_(controls)
    , picture_(picture)
    , photoFolder_(photoFolder)
    , capture_(std::move(capture)) {}

QString PhotoCapture::caption(const QDateTime& when, quint32 ticks) {
    // The C locale keeps the digits Western whatever the user's language.
    return QLocale::c().toString(when, QStringLiteral("yyMMddHHmmss")) + QString::number(ticks);
}

bool PhotoCapture::Photo1Click() {
    const CaptureDevice* capture = capture_ ? capture_() : nullptr;
    if (!capture || !capture->Connected())
        return false;
    // The date first, then the tick counter, each read once.
    const QDateTime when = QDateTime::currentDateTime();
    const quint32 ticks = TickCounter::GetTickCount();
    const QString text = caption(when, ticks);
    const QString path = photoFolder_ + text + QStringLiteral(".jpg");

    const QImage& picture = picture_.image();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return false;
    // Written under a temporary name and renamed, so a failed save leaves nothing to list.
    if (!IO1.save(picture, path, jpegQuality))
        return false;

    ThumbnailList* list = controls_.MView1;
    const int index = list->appendImage(picture, path, text);
    list->setSelectedItem(index);
    list->ensureImageVisible(index);
    return true;
}
