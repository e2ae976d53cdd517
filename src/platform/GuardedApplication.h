#pragma once

#include <QApplication>

// The application object: an exception that leaves an event handler is shown in the standard
// error box (ErrorReporter) and the event loop goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
