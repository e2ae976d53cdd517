#include "timer/TimedSeries.h"

#include <QDateTime>
#include <algorithm>

namespace {

// The remainder that is never negative, for clocks before the epoch.
qint64 floorMod(qint64 value, qint64 divisor) {
    const qint64 r = value % divisor;
    return r < 0 ? r + divisor : r;
}

} // namespace

TimedSeries::TimedSeries(Clock clock, PhotoCommand photo, QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
    , photo_(std::move(photo)) {}

qint64 TimedSeries::systemClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

bool TimedSeries::start(qint64 startMs, qint64 intervalMs, int frames) {
    if (state_ != State::Idle || clock_() > startMs)
        return false;
    startMs_ = startMs;
    intervalMs_ = std::max<qint64>(intervalMs, 1);
    frames_ = frames;
    state_ = State::Waiting;
    return true;
}

void TimedSeries::stop() {
    state_ = State::Idle;
}

void TimedSeries::waitTick() {
    if (state_ != State::Waiting)
        return;
    const qint64 now = clock_();
    if (now < startMs_)
        return;
    // The grid starts at the whole second this tick was due at, read before the photo's time.
    const qint64 anchor = now - floorMod(now, WaitTickMs);
    TakeNextShot(frames_);
    nextShotMs_ = anchor + intervalMs_;
    state_ = State::Shooting;
}

bool TimedSeries::intervalTick() {
    if (state_ != State::Shooting)
        return true;
    if (!TakeNextShot(frames_))
        return false;
    nextShotMs_ += intervalMs_;
    const qint64 now = clock_();
    if (nextShotMs_ < now) {
        // Grid points missed while the program could not run collapse into one tick due at once.
        nextShotMs_ += (now - nextShotMs_) / intervalMs_ * intervalMs_;
    } else if (nextShotMs_ - now > intervalMs_) {
        // The clock was set back: a new grid from here rather than a long pause.
        nextShotMs_ = now + intervalMs_;
    }
    return true;
}

bool TimedSeries::TakeNextShot(int frames) {
    if (ShotCount_ >= frames) {
        ShotCount_ = 0;
        return false;
    }
    if (ShotCount_ == 0)
        failedShots_ = 0;
    if (!photo_())
        ++failedShots_;
    ++ShotCount_;
    emit shotCountChanged(ShotCount_);
    return true;
}

int TimedSeries::msToNextTick() const {
    const qint64 now = clock_();
    switch (state_) {
    case State::Waiting:
        return static_cast<int>(WaitTickMs - floorMod(now, WaitTickMs));
    case State::Shooting:
        return static_cast<int>(std::clamp<qint64>(nextShotMs_ - now, 0, intervalMs_));
    case State::Idle:
        break;
    }
    return 0;
}
