#include "platform/capture/CaptureNotifier.h"

#include <QPointer>

CaptureNotifier::CaptureNotifier(QObject* parent)
    : QObject(parent) {}

void CaptureNotifier::post(Kind kind) {
    if (detached_.load() || pending_[kind].exchange(true))
        return;
    QMetaObject::invokeMethod(
        this, [this, kind] { deliver(kind); }, Qt::QueuedConnection);
}

void CaptureNotifier::detach() {
    detached_ = true;
}

void CaptureNotifier::deliver(Kind kind) {
    pending_[kind] = false;
    if (detached_.load())
        return;
    // The receiver may destroy the owner, which then detaches this notifier.
    QPointer<CaptureNotifier> self(this);
    ++delivering_;
    emit notified(kind);
    if (self)
        --delivering_;
}
