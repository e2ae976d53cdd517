#pragma once

#include <QString>
#include <functional>

// The standard error box for an exception that leaves an event handler. Tests install a
// handler of their own, so that errors are collected instead of blocking on a modal box.
namespace ErrorReporter {

using Handler = std::function<void(const QString& message)>;

// Shows the message through the current handler (by default a modal critical message box).
void report(const QString& message);
// Runs fn and reports what it throws; returns false when it threw.
bool guard(const std::function<void()>& fn);
// Replaces the handler; an empty handler restores the message box. Returns the previous one.
Handler setHandler(Handler handler);

} // namespace ErrorReporter
