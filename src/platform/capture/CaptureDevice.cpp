#include "platform/capture/CaptureDevice.h"

#include "platform/WindowMessage.h"
#include "platform/capture/CaptureBackend.h"
#include "platform/capture/CaptureControlDialog.h"
#include "platform/capture/CaptureControlSource.h"
#include "platform/capture/CaptureNotifier.h"

#include <QCoreApplication>
#include <QDialog>

CaptureDevice::CaptureDevice(std::unique_ptr<CaptureBackend> backend, QObject* parent)
    : QObject(parent)
    , backend_(std::move(backend))
    , notifier_(new CaptureNotifier) {
    connect(notifier_, &CaptureNotifier::notified, this, &CaptureDevice::deliver);
}

CaptureDevice::~CaptureDevice() {
    // The backend's threads end here, before the notifier they post to is let go.
    if (backend_)
        backend_->close();
    backend_.reset();
    notifier_->detach();
    if (notifier_->isDelivering())
        notifier_->deleteLater();
    else
        delete notifier_;
}

QString CaptureDevice::backendKind() const {
    return backend_->kind();
}

const VideoInputList& CaptureDevice::VideoInputs() {
    if (inputs_.isEmpty()) {
        QStringList names;
        inputIds_.clear();
        for (const CaptureBackend::Input& input : backend_->listInputs()) {
            names.append(input.name);
            inputIds_.append(input.id);
        }
        inputs_ = VideoInputList(names);
    }
    return inputs_;
}

void CaptureDevice::SetNotifyWindow(QObject* receiver, int newFrameMessage, int eventMessage) {
    receiver_ = receiver;
    newFrameMessage_ = newFrameMessage;
    eventMessage_ = eventMessage;
}

void CaptureDevice::deliver(int kind) {
    const bool frame = kind == CaptureNotifier::NewFrame;
    // Posted before a reconnection or already taken: nothing is waiting any more.
    if (frame ? !grabber_.hasFrame() : events_.isEmpty())
        return;
    QPointer<CaptureDevice> self(this);
    if (QObject* receiver = receiver_.data()) {
        QEvent message(WindowMessage::eventType(frame ? newFrameMessage_ : eventMessage_));
        QCoreApplication::sendEvent(receiver, &message);
    }
    if (!self)
        return;
    if (frame)
        emit newFrame();
    else
        emit eventWaiting();
}

void CaptureDevice::SetVideoInput(int index, int instance) {
    Q_UNUSED(instance);
    videoInput_ = index;
}

void CaptureDevice::EnableSampleGrabber(bool enabled) {
    grabber_.setEnabled(enabled);
}

bool CaptureDevice::sampleGrabberEnabled() const {
    return grabber_.isEnabled();
}

void CaptureDevice::Connect() {
    connectAt(0, 0, QString());
}

void CaptureDevice::ExConnect(int width, int height, const QString& format) {
    connectAt(width, height, format);
}

bool CaptureDevice::connectAt(int width, int height, const QString& format) {
    if (connected_)
        Disconnect();
    grabber_.clear();
    VideoInputs();
    if (videoInput_ < 0 || videoInput_ >= inputIds_.size())
        return false;
    if (!backend_->open(inputIds_[videoInput_], this))
        return false;
    if (!backend_->setFormat(width, height, format)) {
        backend_->close();
        return false;
    }
    formats_ = backend_->formats();
    connected_ = true;
    return true;
}

void CaptureDevice::Disconnect() {
    Stop();
    if (connected_)
        backend_->close();
    connected_ = false;
    formats_.clear();
    grabber_.clear();
}

void CaptureDevice::Run() {
    if (!connected_ || running_)
        return;
    running_ = backend_->start();
}

void CaptureDevice::Stop() {
    if (!running_)
        return;
    backend_->stop();
    running_ = false;
}

QStringList CaptureDevice::VideoInputSources() const {
    return connected_ ? backend_->inputSources() : QStringList();
}

bool CaptureDevice::SetInputSource(int index) {
    if (!connected_)
        return false;
    const bool wasRunning = running_;
    Stop();
    const bool routed = backend_->setInputSource(index);
    // Another input may offer other sizes.
    formats_ = backend_->formats();
    if (wasRunning)
        Run();
    return routed;
}

bool CaptureDevice::GetCurrentVideoFormat(int& width, int& height, QString& format) const {
    width = height = 0;
    format.clear();
    return connected_ && backend_->currentFormat(width, height, format);
}

bool CaptureDevice::GetSample(QImage& bitmap) const {
    return grabber_.copyTo(bitmap);
}

quint64 CaptureDevice::sampleSequence() const {
    return grabber_.sequence();
}

bool CaptureDevice::GetEventCode(int& code) {
    return events_.pop(code);
}

void CaptureDevice::ShowPropertyPages(QWidget* parent) {
    std::unique_ptr<QDialog> dialog(createPropertyDialog(parent));
    if (dialog)
        dialog->exec();
}

QDialog* CaptureDevice::createPropertyDialog(QWidget* parent) {
    if (!connected_)
        return nullptr;
    std::unique_ptr<CaptureControlSource> source = backend_->controlSource();
    return source ? new CaptureControlDialog(std::move(source), parent) : nullptr;
}

QImage& CaptureDevice::frameBuffer(QSize size) {
    return grabber_.backBuffer(size);
}

void CaptureDevice::publishFrame(quint64 sequence) {
    if (grabber_.publish(sequence))
        notifier_->post(CaptureNotifier::NewFrame);
}

void CaptureDevice::queueEvent(int code) {
    events_.push(code);
    notifier_->post(CaptureNotifier::EventWaiting);
}
