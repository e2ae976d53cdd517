/*
 * Keeps a capture device connected and running, and goes back to waiting when it is lost. While
 * the notice shows or no graph exists, each Timer2 tick leads to StartButtonClick, which finds and
 * connects the device and lets SelectCaptureFormat settle the size through ReconnectAtSize. Device
 * events arrive in View1DShowEvent, which replaces a lost capture object and sets the timer going
 * again. The capture object may be null, so the methods test for it before use.
 */
#include "capture/LiveConnection.h"

#include "capture/DeviceSearch.h"
#include "capture/LiveFormat.h"
#include "capture/LivePicture.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/devices/ImagingDeviceList.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <exception>

namespace {
const QString PreferredInputSource = QStringLiteral("1: Video Composite In");
constexpr int FallbackWidth = 640;
constexpr int FallbackHeight = 480;
} // namespace

LiveConnection::LiveConnection(Controls controls, LiveFormat& format, LivePicture& picture,
                               std::int32_t deviceSelection, CaptureFactory captureFactory,
                               ImagingDeviceListFactory deviceListFactory, QObject* parent)
    : QObject(parent)
    , controls_(controls)
    , format_(format)
    , picture_(picture)
    , deviceSelection_(deviceSelection)
    , captureFactory_(std::move(captureFactory))
    , deviceListFactory_(std::move(deviceListFactory)) {
    connect(controls_.Timer2, &QTimer::timeout, this, &LiveConnection::Timer2Timer);
    createCapture();
}

LiveConnection::~LiveConnection() = default;

void LiveConnection::createCapture() {
    capture_ = captureFactory_.create();
    if (!capture_)
        return;
    connect(capture_.get(), &CaptureDevice::eventWaiting, this, &LiveConnection::View1DShowEvent,
            Qt::QueuedConnection);
    // The first object is made inside the constructor, before a caller can have connected to this
    // signal, so that one has to be fetched through Capture().
    emit captureCreated(capture_.get());
}

bool LiveConnection::connected() const {
    return capture_ && capture_->Connected();
}

void LiveConnection::showNotice() {
    controls_.Panel2->show();
    controls_.Timer2->start();
    controls_.Timer3->stop();
}

void LiveConnection::StartButtonClick() {
    try {
        if (!capture_)
            return showNotice();
        const std::unique_ptr<ImagingDeviceList> list = deviceListFactory_.create();
        const VideoInputList& inputs = capture_->VideoInputs();
        // No device list counts as no match: both give -1 and end in the notice, with the retry
        // still running.
        const int index = list ? DeviceSearch::FindDevice(deviceSelection_, *list, inputs) : -1;
        if (index == -1)
            return showNotice();

        capture_->SetVideoInput(index, 0);
        capture_->EnableSampleGrabber(true);
        controls_.Panel2->hide();
        capture_->Connect();

        const int source = capture_->VideoInputSources().indexOf(PreferredInputSource);
        capture_->SetInputSource(source != -1 ? source : 1);

        emit deviceFound(inputs.at(index).toLocal8Bit());

        if (capture_->Connected()) {
            controls_.Timer2->stop();
            controls_.Panel2->hide();
            SelectCaptureFormat();
            // ReconnectAtSize drops its own exceptions, so Run is called here even when the change
            // of size failed half way.
            capture_->Run();
        } else {
            showNotice();
        }
    } catch (const std::exception&) {
        // The connection handlers drop every failure; the retry comes with the next tick.
    }
}

void LiveConnection::Timer2Timer() {
    // An attempt that threw after hiding the notice leaves it hidden, so the missing connection is
    // tested as well.
    if (controls_.Panel2->isVisible() || !connected())
        StartButtonClick();
}

void LiveConnection::SelectCaptureFormat() {
    if (!connected())
        return;
    bool offered = false;
    // The maxima start from the stored ones, so they never shrink, and width and height grow
    // separately: formats of 1600 × 1200 and 1280 × 1400 give 1600 × 1400, which neither offers.
    std::int32_t maxWidth = format_.MaxFormatWidth();
    std::int32_t maxHeight = format_.MaxFormatHeight();
    for (int i = 0; i < capture_->VideoFormatsCount(); ++i) {
        const VideoFormat f = capture_->VideoFormats(i);
        if (f.maxWidth == format_.CaptureWidth() && f.maxHeight == format_.CaptureHeight())
            offered = true;
        maxWidth = std::max(maxWidth, std::int32_t(f.maxWidth));
        maxHeight = std::max(maxHeight, std::int32_t(f.maxHeight));
    }
    format_.setMaxFormatSize(maxWidth, maxHeight);
    if (!offered)
        format_.setCaptureSize(FallbackWidth, FallbackHeight);
    ReconnectAtSize(format_.CaptureWidth(), format_.CaptureHeight());

    int w = 0;
    int h = 0;
    QString pixelFormat;
    capture_->GetCurrentVideoFormat(w, h, pixelFormat);
    // The device may settle on another size: asked for 1600 × 1200 but reporting 640 × 480, it is
    // connected again at 640 × 480, while format_ keeps the size asked for. Only the width decides
    // this.
    if (w != format_.CaptureWidth())
        ReconnectAtSize(w, h);
    markPreviewSize(w, h);
    controls_.StatusPanel1->setText(statusText(w, h) + u' ');
}

void LiveConnection::markPreviewSize(int width, int height) {
    const QString size = QStringLiteral("%1*%2").arg(width).arg(height);
    for (QAction* entry : controls_.PreviewSize1->actions()) {
        if (entry->isVisible() && entry->toolTip() == size) {
            entry->setVisible(true);
            entry->setCheckable(true);
            entry->setChecked(true);
            return;
        }
    }
}

QString LiveConnection::statusText(int width, int height) const {
    // At 90 degrees a 640 by 480 frame reads "480 * 640".
    if (format_.quarterTurn())
        std::swap(width, height);
    return QStringLiteral("%1 * %2").arg(width).arg(height);
}

void LiveConnection::ReconnectAtSize(int width, int height) {
    if (!connected())
        return;
    try {
        // The old graph is taken down before the new one is built, and the new size is announced
        // before Run, so the view can adapt before frames come. The two waits block the calling
        // thread for at least 150 ms.
        capture_->Stop();
        capture_->Disconnect();
        capture_->ExConnect(width, height, QString());
        QThread::msleep(50);
        picture_.clear();
        if (format_.quarterTurn())
            emit liveViewSized(height, width);
        else
            emit liveViewSized(width, height);
        QThread::msleep(100);
        capture_->Run();
        controls_.StatusPanel1->setText(statusText(width, height));
    } catch (const std::exception&) {
        // What was done stays done; the picture waits for the next reconnection.
    }
}

void LiveConnection::View1DShowEvent() {
    int code = 0;
    // Takes every waiting event in one go; the pointer is tested each round because a lost device
    // may leave no new object behind.
    while (capture_ && capture_->GetEventCode(code)) {
        if (code == CaptureSink::DeviceLost) {
            capture_->Disconnect();
            // The old object may be delivering this very notification: free it from the loop.
            capture_.release()->deleteLater();
            // Made before deviceLost is sent, so that signal's receivers already find the
            // replacement in Capture().
            createCapture();
            emit deviceLost();
            controls_.Timer2->start();
            controls_.Panel2->show();
        } else if (code == CaptureSink::PhotoRequest) {
            emit photoRequested();
        } else if (code == CaptureSink::ButtonUnreadable) {
            emit buttonUnreadable();
        }
    }
}

void LiveConnection::ShowPropertyPages(QWidget* parent) {
    if (connected())
        capture_->ShowPropertyPages(parent);
}
