#include "platform/WindowMessage.h"

#include <QCoreApplication>

namespace WindowMessage {

QEvent::Type eventType(int message) {
    return static_cast<QEvent::Type>(QEvent::User + message);
}

int messageOf(const QEvent* event) {
    const int type = event->type();
    if (type < QEvent::User || type > QEvent::MaxUser)
        return -1;
    return type - QEvent::User;
}

void post(QObject* window, int message) {
    QCoreApplication::postEvent(window, new QEvent(eventType(message)));
}

} // namespace WindowMessage
