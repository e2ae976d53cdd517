#include "platform/ErrorReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace {

void showErrorBox(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

ErrorReporter::Handler& current() {
    static ErrorReporter::Handler handler;
    return handler;
}

} // namespace

namespace ErrorReporter {

void report(const QString& message) {
    if (current())
        current()(message);
    else
        showErrorBox(message);
}

bool guard(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

Handler setHandler(Handler handler) {
    Handler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

} // namespace ErrorReporter
