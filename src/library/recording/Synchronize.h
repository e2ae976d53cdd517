#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

// Runs step on the thread owner lives in and returns once it has run: at once when the caller
// is that thread, otherwise queued to it while the caller blocks. The owner's thread must not be
// waiting for the caller, or both wait forever.
template <typename Step> void synchronize(QObject* owner, Step&& step) {
    if (QThread::currentThread() == owner->thread()) {
        step();
        return;
    }
    QMetaObject::invokeMethod(owner, std::forward<Step>(step), Qt::BlockingQueuedConnection);
}
