#include "platform/GuardedApplication.h"

#include "platform/ErrorReporter.h"

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ErrorReporter::guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
