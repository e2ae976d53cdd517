/*
 * Checks how ObjectBands gathers objects into bands of rows and cuts the picture into runs of
 * rows. The first test compares bands with a table; the second walks the runs in order, works out
 * afresh which band each one meets and compares that with what the plan reports.
 */
#include "review/view/ObjectBands.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Rows = ObjectBands::Rows;

struct ExpectedBand {
    int top;
    int bottom;
    std::vector<int> objects;
};

} // namespace

TEST(ObjectBands, ObjectsWhoseRowsMeetShareOneBandInStackingOrder) {
    struct Case {
        const char* what;
        std::vector<Rows> objects;
        std::vector<ExpectedBand> bands;
    };
    // Rows are half-open, so {10, 20} and {20, 30} share no row. In the chain, objects 1 and 2 do
    // not meet, but both overlap object 0 (rows 40 to 45 and 55 to 60), so all three share band 10
    // to 70.
    const Case cases[] = {
        {"none", {}, {}},
        {"apart", {{10, 20}, {50, 60}}, {{10, 20, {0}}, {50, 60, {1}}}},
        {"touching rows do not meet", {{10, 20}, {20, 30}}, {{10, 20, {0}}, {20, 30, {1}}}},
        {"a chain of overlaps", {{40, 60}, {10, 45}, {55, 70}}, {{10, 70, {0, 1, 2}}}},
        {"one inside another", {{10, 90}, {30, 40}, {95, 99}}, {{10, 90, {0, 1}}, {95, 99, {2}}}},
        {"stacking order kept whatever the rows",
         {{50, 60}, {5, 8}, {40, 55}, {6, 7}},
         {{5, 8, {1, 3}}, {40, 60, {0, 2}}}},
        {"clipped to the picture", {{-20, 5}, {95, 130}}, {{0, 5, {0}}, {95, 100, {1}}}},
        {"outside or empty: in no band",
         {{-30, -10}, {100, 120}, {40, 40}, {60, 50}, {30, 35}},
         {{30, 35, {4}}}},
    };
    for (const Case& c : cases) {
        const ObjectBands plan(c.objects, 100, 100);
        // The loop below indexes both lists, so a wrong count must end the test here.
        ASSERT_EQ(plan.bands().size(), c.bands.size()) << c.what;
        for (size_t b = 0; b < c.bands.size(); ++b) {
            EXPECT_EQ(plan.bands()[b].top, c.bands[b].top) << c.what;
            EXPECT_EQ(plan.bands()[b].bottom, c.bands[b].bottom) << c.what;
            EXPECT_EQ(plan.bands()[b].objects, c.bands[b].objects) << c.what;
        }
    }
}

TEST(ObjectBands, RunsCoverEveryRowOnceAndNeverReachOverABand) {
    struct Case {
        const char* what;
        std::vector<Rows> objects;
        int height;
        int longestRun;
    };
    // Band borders can force more runs than the length asks for: 3 rows with the band {1, 2} need
    // three runs, though one of 64 would hold them.
    const Case cases[] = {
        {"no object", {}, 1944, 243},
        {"bands apart", {{80, 290}, {440, 650}, {1800, 1944}}, 1944, 243},
        {"a band longer than a run", {{10, 900}}, 1000, 128},
        {"a band over the whole picture", {{-5, 2000}}, 1944, 243},
        {"runs of one row", {{2, 4}, {5, 6}}, 8, 1},
        {"a picture lower than a run", {{1, 2}}, 3, 64},
    };
    for (const Case& c : cases) {
        const ObjectBands plan(c.objects, c.height, c.longestRun);
        std::vector<int> runsOfBand(plan.bands().size());
        int row = 0;
        for (const ObjectBands::Run& run : plan.runs()) {
            // Starting at the previous run's bottom rules out both gaps and overlaps; the check
            // after the loop proves the last run ends at the picture's height.
            EXPECT_EQ(run.top, row) << c.what;
            EXPECT_GT(run.bottom, run.top) << c.what;
            EXPECT_LE(run.bottom - run.top, c.longestRun) << c.what;
            row = run.bottom;
            bool inBand = false;
            for (size_t b = 0; b < plan.bands().size(); ++b) {
                const ObjectBands::Band& band = plan.bands()[b];
                const bool meets = run.top < band.bottom && band.top < run.bottom;
                if (!meets)
                    continue;
                // A run names a single band, so one that met two bands would fail here for one of
                // them.
                EXPECT_EQ(run.band, int(b)) << c.what << ": run at " << run.top;
                EXPECT_TRUE(band.top <= run.top && run.bottom <= band.bottom) << c.what;
                inBand = true;
                ++runsOfBand[b];
            }
            if (!inBand) {
                EXPECT_EQ(run.band, -1) << c.what << ": run at " << run.top;
            }
        }
        EXPECT_EQ(row, c.height) << c.what;
        for (size_t b = 0; b < plan.bands().size(); ++b)
            EXPECT_EQ(plan.bands()[b].runs, runsOfBand[b]) << c.what;
    }
}
