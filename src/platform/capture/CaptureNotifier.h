#pragma once

#include <QObject>
#include <atomic>

// Carries "new frame" and "event waiting" from any thread to the thread this object lives in.
// Each kind has at most one notification pending: post() while one is pending does nothing, so a
// slow receiver never builds a backlog. The flag is cleared just before delivery, so a post
// during the receiver's handling is delivered again afterwards.
class CaptureNotifier : public QObject {
    Q_OBJECT

public:
    enum Kind { NewFrame = 0, EventWaiting = 1 };

    explicit CaptureNotifier(QObject* parent = nullptr);

    // Any thread. Never blocks, holds no lock while calling into Qt.
    void post(Kind kind);
    bool isPending(Kind kind) const { return pending_[kind].load(); }

    // After this nothing more is delivered; for an owner that goes away.
    void detach();
    // True while a notification is being handled (the owner must then use deleteLater()).
    bool isDelivering() const { return delivering_ > 0; }

signals:
    void notified(int kind);

private:
    void deliver(Kind kind);

    std::atomic<bool> pending_[2] = {false, false};
    std::atomic<bool> detached_{false};
    int delivering_ = 0;
};
