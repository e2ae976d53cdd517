#include "timer/TimedSeries.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using State = TimedSeries::State;

// A series on a clock of its own: the test moves the time, and every photo notes when it was
// taken, may take time itself and may fail.
struct SeriesRig {
    qint64 now = 1'718'000'000'250; // a quarter of a second past a whole second
    qint64 photoTakesMs = 0;
    std::function<bool(int shot)> photoWorks = [](int) {
        return true;
    };
    std::vector<qint64> shots;
    TimedSeries series{[this] { return now; },
                       [this] {
                           shots.push_back(now);
                           now += photoTakesMs;
                           return photoWorks(static_cast<int>(shots.size()));
                       }};

    // The dialog's part: each tick comes when it falls due (late by latencyMs), and the series
    // is stopped when it reports completion.
    void runUntilIdle(qint64 latencyMs = 0) {
        while (series.state() != State::Idle) {
            now += series.msToNextTick() + latencyMs;
            if (series.state() == State::Waiting)
                series.waitTick();
            else if (!series.intervalTick())
                series.stop();
        }
    }
};

} // namespace

TEST(TimedSeries, FollowsTheStateTable) {
    SeriesRig rig;
    TimedSeries& s = rig.series;
    EXPECT_EQ(s.state(), State::Idle);
    EXPECT_FALSE(s.start(rig.now - 1, 10'000, 3)) << "a start moment in the past";
    EXPECT_EQ(s.state(), State::Idle);

    const qint64 start = rig.now + 1750; // two whole seconds ahead
    ASSERT_TRUE(s.start(start, 10'000, 3));
    EXPECT_EQ(s.state(), State::Waiting);
    EXPECT_EQ(s.Running(), 1);
    EXPECT_EQ(s.msToNextTick(), 750) << "the wait ticks on whole seconds";
    rig.now += 750;
    s.waitTick();
    EXPECT_EQ(s.state(), State::Waiting) << "a wait tick before the start moment";
    EXPECT_TRUE(rig.shots.empty());
    rig.now += s.msToNextTick();
    s.waitTick();
    EXPECT_EQ(s.state(), State::Shooting);
    EXPECT_EQ(rig.shots, std::vector<qint64>{start});
    EXPECT_EQ(s.ShotCount(), 1);

    for (int expected : {2, 3}) {
        rig.now += s.msToNextTick();
        EXPECT_TRUE(s.intervalTick());
        EXPECT_EQ(s.ShotCount(), expected);
    }
    rig.now += s.msToNextTick();
    EXPECT_FALSE(s.intervalTick()) << "the count is reached";
    EXPECT_EQ(s.ShotCount(), 0);
    EXPECT_EQ(rig.shots.back(), start + 20'000);
    EXPECT_EQ(rig.now, start + 30'000) << "completion one interval after the last photo";
    s.stop();

    // A stop from either running state keeps the count.
    for (const bool fromShooting : {false, true}) {
        ASSERT_TRUE(s.start(rig.now + 5000, 1000, 10));
        if (fromShooting) {
            rig.now += 5000;
            s.waitTick();
            ASSERT_EQ(s.state(), State::Shooting);
        }
        const int count = s.ShotCount();
        s.stop();
        EXPECT_EQ(s.state(), State::Idle);
        EXPECT_EQ(s.Running(), 0);
        EXPECT_EQ(s.ShotCount(), count);
    }
    EXPECT_EQ(s.ShotCount(), 1);
}

TEST(TimedSeries, SixHundredThousandShotsOnAnInjectedClock) {
    SeriesRig rig;
    const qint64 start = rig.now - 250 + 1000;
    ASSERT_TRUE(rig.series.start(start, 1000, 600'000));
    rig.runUntilIdle();
    ASSERT_EQ(rig.shots.size(), 600'000u);
    EXPECT_EQ(rig.shots.front(), start);
    EXPECT_EQ(rig.shots.back(), start + 599'999 * qint64(1000));
    EXPECT_EQ(rig.series.ShotCount(), 0);
    EXPECT_EQ(rig.series.failedShots(), 0);
}

TEST(TimedSeries, KeepsTimeWhilePhotosTakeTime) {
    // A timer re-armed by its own ticks would lose the photo's time and the latency at each shot.
    const struct {
        qint64 photoTakesMs;
        qint64 latencyMs;
    } cases[] = {{0, 0}, {700, 0}, {700, 15}, {9'900, 40}};
    for (const auto& c : cases) {
        SeriesRig rig;
        rig.photoTakesMs = c.photoTakesMs;
        const qint64 start = rig.now - 250 + 3000;
        ASSERT_TRUE(rig.series.start(start, 10'000, 100));
        rig.runUntilIdle(c.latencyMs);
        ASSERT_EQ(rig.shots.size(), 100u);
        for (size_t k = 0; k < rig.shots.size(); ++k)
            EXPECT_EQ(rig.shots[k], start + qint64(k) * 10'000 + c.latencyMs)
                << "shot " << k << " with a photo of " << c.photoTakesMs << " ms";
    }
}

TEST(TimedSeries, LateTicksCollapseAndAClockSetBackDoesNotStall) {
    SeriesRig rig;
    const qint64 start = rig.now - 250 + 1000;
    ASSERT_TRUE(rig.series.start(start, 1000, 10));
    rig.now = start;
    rig.series.waitTick();
    // The second photo blocks for three and a half intervals: one tick at once, then the grid.
    rig.now += rig.series.msToNextTick();
    rig.photoTakesMs = 3500;
    ASSERT_TRUE(rig.series.intervalTick());
    rig.photoTakesMs = 0;
    EXPECT_EQ(rig.series.msToNextTick(), 0);
    ASSERT_TRUE(rig.series.intervalTick());
    EXPECT_EQ(rig.series.msToNextTick(), 500);
    rig.now += 500;
    ASSERT_TRUE(rig.series.intervalTick());
    EXPECT_EQ(rig.shots.back(), start + 5000);

    // An hour back: the next photo still comes one interval later.
    rig.now -= 3'600'000;
    EXPECT_EQ(rig.series.msToNextTick(), 1000);
    rig.now += 1000;
    ASSERT_TRUE(rig.series.intervalTick());
    EXPECT_EQ(rig.series.msToNextTick(), 1000);
    EXPECT_EQ(rig.series.ShotCount(), 5);
}

TEST(TimedSeries, CountsShotsThatGaveNoFileAndStillEndsOnSchedule) {
    SeriesRig rig;
    rig.photoWorks = [](int shot) {
        return shot < 4 || shot > 6;
    }; // the device gone for three
    const qint64 start = rig.now - 250 + 2000;
    ASSERT_TRUE(rig.series.start(start, 5000, 10));
    rig.runUntilIdle();
    EXPECT_EQ(rig.shots.size(), 10u);
    EXPECT_EQ(rig.now, start + 10 * 5000);
    EXPECT_EQ(rig.series.failedShots(), 3);
    EXPECT_EQ(rig.series.frames(), 10);

    // The next series counts afresh.
    rig.photoWorks = [](int) {
        return true;
    };
    ASSERT_TRUE(rig.series.start(rig.now + 1000, 1000, 2));
    rig.runUntilIdle();
    EXPECT_EQ(rig.series.failedShots(), 0);
}
