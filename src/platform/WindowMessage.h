#pragma once

#include <QEvent>

class QObject;

// Numbered messages posted to a window, handled later from its event loop in the order posted.
// A message carries no data; its event type is QEvent::User plus the message number.
namespace WindowMessage {

QEvent::Type eventType(int message);
// The message number of an event, or -1 when the event is no window message.
int messageOf(const QEvent* event);
void post(QObject* window, int message);

} // namespace WindowMessage
