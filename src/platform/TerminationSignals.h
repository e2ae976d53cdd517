#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) reach the event loop as the
// signal requested(), so the program can close its windows and save as on any other exit.
// While the object lives, no such signal ends the process: keep it until the last save is done,
// and signals that come during the shutdown are then only requests nobody serves. A signal that
// was ignored when the object was made (SIGHUP under nohup) stays ignored. One object per
// process; its end gives each signal back what it did before.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void requested();

private:
    QSocketNotifier* notifier_ = nullptr;
};
