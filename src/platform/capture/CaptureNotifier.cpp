#include "platform/capture/CaptureNotifier.h"

#include "platform/WindowMessage.h"

#include <QCoreApplication>

CaptureNotifier::CaptureNotifier(QObject* parent)
    : QObject(parent) {}

void CaptureNotifier::post(Kind kind) {
    if (detached_.load() || pending_[kind].exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this, kind] { deliver(kind); }, Qt::QueuedConnection);
}

void CaptureNotifier::setReceiver(QObject* receiver, int newFrameMessage, int eventMessage) {
    receiver_ = receiver;
    messages_[NewFrame] = newFrameMessage;
    messages_[EventWaiting] = eventMessage;
}

void CaptureNotifier::detach() {
    detached_ = true;
    receiver_ = nullptr;
}

void CaptureNotifier::deliver(Kind kind) {
    pending_[kind] = false;
    if (detached_.load())
        return;
    // The receiver may destroy the capture object, and with it detach this notifier.
    QPointer<CaptureNotifier> self(this);
    ++delivering_;
    if (QObject* receiver = receiver_.data()) {
        QEvent message(WindowMessage::eventType(messages_[kind]));
        QCoreApplication::sendEvent(receiver, &message);
    }
    if (self && !detached_.load())
        emit notified(kind);
    if (self)
        --delivering_;
}
