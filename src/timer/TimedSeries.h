#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>

// A timed series of photos: from a start moment, one photo every interval until a number of
// photos is reached. It keeps the counting and the schedule; the dialog owns the timers and asks
// how long to arm them for. Shots fall on the grid start + k × interval of the wall clock, so
// the time a photo takes never adds up over a long series.
class TimedSeries : public QObject {
    Q_OBJECT
public:
    // Milliseconds since the epoch, read from the wall clock.
    using Clock = std::function<qint64()>;
    // Takes one photo of the live picture; true when a photo file came of it.
    using PhotoCommand = std::function<bool()>;

    enum class State { Idle, Waiting, Shooting };

    // The wait for the start moment ticks on every whole second of the clock.
    static constexpr int WaitTickMs = 1000;

    TimedSeries(Clock clock, PhotoCommand photo, QObject* parent = nullptr);

    static qint64 systemClock();

    State state() const { return state_; }
    // 0 while idle, 1 from an accepted start until stop or completion.
    int Running() const { return state_ == State::Idle ? 0 : 1; }
    // Photos taken in the current series; kept by a stop, cleared when a series completes.
    int ShotCount() const { return ShotCount_; }
    // Shots of the current series that produced no photo file, counted like ShotCount (a new
    // series starts them again); still readable once the series has completed.
    int failedShots() const { return failedShots_; }
    int frames() const { return frames_; }
    qint64 intervalMs() const { return intervalMs_; }

    // From idle: waits for startMs, then takes frames photos intervalMs apart. Refused (false,
    // still idle) when startMs is already past; a start moment equal to now is accepted.
    bool start(qint64 startMs, qint64 intervalMs, int frames);
    // Back to idle; the counts stay.
    void stop();
    // While waiting: at or after the start moment, one step and on to shooting.
    void waitTick();
    // While shooting: one step. False once the count had been reached: the series is complete
    // and its shot count back to 0 (the caller stops it).
    bool intervalTick();
    // One step of a series of frames photos: a photo, or, when the count is reached, the count
    // back to 0 and no photo. Answers whether a photo was taken.
    bool TakeNextShot(int frames);

    // How long from now until the current state's next tick falls due: the next whole second
    // while waiting, the next grid point while shooting (never more than one interval).
    int msToNextTick() const;

signals:
    void shotCountChanged(int shotCount);

private:
    Clock clock_;
    PhotoCommand photo_;
    State state_ = State::Idle;
    int ShotCount_ = 0;
    int failedShots_ = 0;
    qint64 startMs_ = 0;
    qint64 intervalMs_ = 0;
    int frames_ = 0;
    qint64 nextShotMs_ = 0; // the grid point the next interval tick is due at
};
