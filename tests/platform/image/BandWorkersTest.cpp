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

TEST(BandWorkers, ASharedRunTakesEveryPieceOnceAndWaitsForTheCallsItMade) {
    for (const int threads : {1, 2, 8}) {
        BandWorkers workers(threads);
        const std::thread::id caller = std::this_thread::get_id();
        for (int run = 0; run < 300; ++run) {
            constexpr int pieces = 40;
            std::vector<std::atomic<int>> taken(pieces);
            std::atomic<int> next = 0;
            std::atomic<int> running = 0;
            std::atomic<int> callerCalls = 0;
            workers.share([&] {
                ++running;
                if (std::this_thread::get_id() == caller)
                    ++callerCalls;
                for (int piece = next++; piece < pieces; piece = next++) {
                    // A worker slow with its piece: share must still wait for it.
                    if (run % 50 == 0 && std::this_thread::get_id() != caller)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    ++taken[size_t(piece)];
                }
                --running;
            });
            ASSERT_EQ(running.load(), 0) << threads << " threads, run " << run;
            ASSERT_EQ(callerCalls.load(), 1);
            for (int piece = 0; piece < pieces; ++piece)
                ASSERT_EQ(taken[size_t(piece)].load(), 1) << "piece " << piece << ", run " << run;
        }
        // The workers that did not wake for a shared run take every band of the next full one.
        std::vector<std::atomic<int>> calls(static_cast<size_t>(threads));
        workers.run([&](int band, int) { ++calls[size_t(band)]; });
        for (int band = 0; band < threads; ++band)
            EXPECT_EQ(calls[size_t(band)].load(), 1) << threads << " threads";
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
