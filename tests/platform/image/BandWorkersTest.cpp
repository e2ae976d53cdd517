#include "platform/image/BandWorkers.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(BandWorkers, EveryRunGivesEachBandOnceAndWaitsForAll) {
    for (const int threads : {1, 2, 4}) {
        BandWorkers workers(threads);
        ASSERT_EQ(workers.threads(), threads);
        for (int run = 0; run < 300; ++run) {
            std::vector<std::atomic<int>> calls(static_cast<size_t>(threads));
            std::atomic<int> wrongCount = 0;
            workers.run([&](int band, int bands) {
                if (bands != threads)
                    ++wrongCount;
                // Late bands finish after the caller's: run must still wait for them.
                if (band == threads - 1 && run % 50 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++calls[size_t(band)];
            });
            for (int band = 0; band < threads; ++band)
                ASSERT_EQ(calls[size_t(band)].load(), 1) << threads << " threads, run " << run;
            ASSERT_EQ(wrongCount.load(), 0);
        }
    }
}

TEST(BandWorkers, TheCallerTakesTheFirstBand) {
    BandWorkers workers(3);
    std::thread::id first;
    workers.run([&](int band, int) {
        if (band == 0)
            first = std::this_thread::get_id();
    });
    EXPECT_EQ(first, std::this_thread::get_id());
    EXPECT_GE(BandWorkers::defaultThreads(), 1);
    EXPECT_LE(BandWorkers::defaultThreads(), 4);
}
