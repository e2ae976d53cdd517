#pragma once

#include "timer/TimedSeries.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QSpinBox;
class QTimer;
class LedLabel;

// The timed-capture dialog: a start date and time, an interval in seconds and a number of
// photos; the series then runs by itself while the dialog stays open. Closing the dialog ends
// the series. Its texts come from the language current when it is created.
class TTimerSetFrm : public QDialog {
    Q_OBJECT
public:
    // photo takes one photo of the live picture; clock gives the wall clock.
    explicit TTimerSetFrm(TimedSeries::PhotoCommand photo,
                          TimedSeries::Clock clock = &TimedSeries::systemClock,
                          QWidget* parent = nullptr);

    const TimedSeries& series() const { return Series; }

    // The controls, under their form names.
    QLabel* lableStartTime = nullptr;
    QDateEdit* DateEdit = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QLabel* lableInterval = nullptr;
    QSpinBox* IntervalEdit = nullptr;
    QLabel* lableSeconds = nullptr;
    QLabel* lableCapture = nullptr;
    QSpinBox* CaptureEdit = nullptr;
    QLabel* lableFrames = nullptr;
    LedLabel* Led = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QMessageBox* Message = nullptr; // the warnings
    QTimer* Timer1 = nullptr;       // the wait for the start moment
    QTimer* Timer2 = nullptr;       // the interval

public slots:
    void FormCreate();
    // Starts or stops the series. Throws std::runtime_error when the time text is no time of
    // day; the button's connection reports it in the standard error box.
    void StartBtnClick();
    void Timer1Timer();
    void Timer2Timer();

private:
    void buildControls();
    void connectControls();
    // The start moment from the date and time edits, in milliseconds since the epoch.
    qint64 startMoment() const;
    void showRunning(const QString& caption);
    void armTimers();
    void warn(const QString& text);

    TimedSeries::Clock clock_;
    TimedSeries Series;
};
