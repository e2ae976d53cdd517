/*
 * Checks how ObjectGroups gathers objects whose rectangles meet into groups and cuts the picture
 * into runs of rows that name the groups they reach. The first test compares areas and members
 * with a table. The second works out from the group areas which runs reach them, then checks that
 * the groups are disjoint and hold each object exactly once.
 */
#include "review/view/ObjectGroups.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct ExpectedGroup {
    QRect area;
    std::vector<int> objects;
};

} // namespace

TEST(ObjectGroups, ObjectsWhoseAreasMeetShareOneGroupInStackingOrder) {
    struct Case {
        const char* what;
        std::vector<QRect> objects;
        std::vector<ExpectedGroup> groups; // by the top of their areas
    };
    // Merging goes by the group's whole area: objects 0 and 1 of the "round two others" case span
    // {0, 0, 100, 95}, which takes in object 2 although it touches neither of them. Object 3
    // starts at row 96, below that area, and stays alone.
    const Case cases[] = {
        {"none", {}, {}},
        {"rows apart",
         {{10, 10, 20, 10}, {10, 50, 20, 10}},
         {{{10, 10, 20, 10}, {0}}, {{10, 50, 20, 10}, {1}}}},
        {"the same rows, columns apart",
         {{10, 10, 20, 10}, {50, 12, 20, 10}},
         {{{10, 10, 20, 10}, {0}}, {{50, 12, 20, 10}, {1}}}},
        {"edges that touch do not meet",
         {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 10, 10, 10}},
         {{{0, 0, 10, 10}, {0}}, {{10, 0, 10, 10}, {1}}, {{0, 10, 10, 10}, {2}}}},
        {"a chain of overlaps",
         {{40, 40, 20, 20}, {10, 10, 35, 35}, {55, 55, 10, 10}},
         {{{10, 10, 55, 55}, {0, 1, 2}}}},
        {"one that meets only the area round two others",
         {{0, 0, 100, 10}, {90, 5, 10, 90}, {0, 50, 50, 10}, {0, 96, 10, 4}},
         {{{0, 0, 100, 95}, {0, 1, 2}}, {{0, 96, 10, 4}, {3}}}},
        {"stacking order kept whatever the places",
         {{50, 50, 10, 10}, {5, 5, 10, 10}, {40, 40, 15, 15}, {6, 6, 2, 2}},
         {{{5, 5, 10, 10}, {1, 3}}, {{40, 40, 20, 20}, {0, 2}}}},
        {"clipped to the picture",
         {{-20, -20, 30, 25}, {95, 90, 40, 40}},
         {{{0, 0, 10, 5}, {0}}, {{95, 90, 5, 10}, {1}}}},
        {"outside or empty: in no group",
         {{-30, 10, 20, 10}, {10, 100, 10, 10}, {40, 40, 0, 10}, {30, 30, 5, 5}},
         {{{30, 30, 5, 5}, {3}}}},
    };
    for (const Case& c : cases) {
        const ObjectGroups plan(c.objects, QSize(100, 100), 100);
        ASSERT_EQ(plan.groups().size(), c.groups.size()) << c.what;
        for (size_t g = 0; g < c.groups.size(); ++g) {
            EXPECT_EQ(plan.groups()[g].area, c.groups[g].area) << c.what;
            EXPECT_EQ(plan.groups()[g].objects, c.groups[g].objects) << c.what;
        }
    }
}

TEST(ObjectGroups, RunsHoldEveryRowOnceAndNameTheGroupsTheyReach) {
    struct Case {
        const char* what;
        std::vector<QRect> objects;
        QSize picture;
        int longestRun;
    };
    // The first three rulers share rows but not columns, so they form three groups and a run
    // across them must name all three.
    const Case cases[] = {
        {"no object", {}, {2592, 1944}, 243},
        {"a row of rulers",
         {{60, 80, 200, 210}, {310, 80, 200, 210}, {560, 79, 200, 211}, {60, 440, 200, 210}},
         {2592, 1944},
         243},
        {"an object over the whole picture", {{-5, -5, 3000, 2000}}, {2592, 1944}, 243},
        {"runs of one row", {{0, 2, 4, 2}, {0, 5, 4, 1}}, {4, 8}, 1},
        {"a picture lower than a run", {{0, 1, 1, 1}}, {3, 3}, 64},
    };
    for (const Case& c : cases) {
        const ObjectGroups plan(c.objects, c.picture, c.longestRun);
        const auto& groups = plan.groups();
        std::vector<int> runsReaching(groups.size());
        int row = 0;
        for (const ObjectGroups::Run& run : plan.runs()) {
            EXPECT_EQ(run.top, row) << c.what;
            EXPECT_GT(run.bottom, run.top) << c.what;
            EXPECT_LE(run.bottom - run.top, c.longestRun) << c.what;
            row = run.bottom;
            std::vector<int> reached;
            for (int g = 0; g < int(groups.size()); ++g) {
                // QRect::bottom() is the last row inside the area, while run.bottom is one past
                // the run, hence <= on one side and < on the other.
                if (groups[g].area.top() < run.bottom && run.top <= groups[g].area.bottom()) {
                    reached.push_back(g);
                    ++runsReaching[g];
                }
            }
            // Groups are collected by rising index, so the run must list them in that order, and
            // list none where it reaches none. Unlike a run of ObjectBands, it may extend past a
            // group's edges.
            EXPECT_EQ(run.groups, reached) << c.what << ": run at " << run.top;
        }
        EXPECT_EQ(row, c.picture.height()) << c.what;
        // Holds the group each object was found in, with -1 for not found yet; a second find fails
        // in the loop below. Every object in this table has pixels inside the picture, so none may
        // be left at -1.
        std::vector<int> groupOf(c.objects.size(), -1);
        for (int g = 0; g < int(groups.size()); ++g) {
            EXPECT_EQ(groups[g].runs, runsReaching[g]) << c.what;
            for (int other = g + 1; other < int(groups.size()); ++other) {
                EXPECT_FALSE(groups[g].area.intersects(groups[other].area)) << c.what;
            }
            for (const int i : groups[g].objects) {
                EXPECT_EQ(groupOf[i], -1) << c.what;
                groupOf[i] = g;
                // Areas are clipped to the picture, so the object must be clipped too: {-5, -5,
                // 3000, 2000} could never lie inside an area of 2592 by 1944.
                EXPECT_TRUE(groups[g].area.contains(c.objects[i] & QRect({0, 0}, c.picture)))
                    << c.what;
            }
        }
        for (size_t i = 0; i < c.objects.size(); ++i) {
            EXPECT_NE(groupOf[i], -1) << c.what << ": object " << i;
        }
    }
}
