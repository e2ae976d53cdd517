#pragma once

#include <QtGlobal>

// The system's millisecond tick counter: milliseconds since the machine started, suspended time
// included, kept in 32 bits so that it wraps after about 49.7 days.
namespace TickCounter {

quint32 GetTickCount();

} // namespace TickCounter
