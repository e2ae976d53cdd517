#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// How the saved copy of a picture is shared out over the thread pool, so that its objects are
// painted in parallel without any object or any pixel being painted from two threads: objects
// whose areas meet, directly or through others, form one group, whose area (the rectangle round
// theirs) meets no other group's; one thread paints a group, in stacking order, kept to that
// area, once every run of rows the area reaches has been copied. The runs are at most longestRun
// rows each and together hold every row once.
class ObjectGroups {
public:
    struct Group {
        QRect area;               // within the picture
        std::vector<int> objects; // indices into the areas given, in their order
        int runs = 0;             // how many runs the area reaches
    };
    struct Run {
        int top = 0;
        int bottom = 0;          // past the last row
        std::vector<int> groups; // those whose area reaches these rows
    };

    // areas: the pixels each object paints, in stacking order; what lies outside the picture
    // counts for none.
    ObjectGroups(const std::vector<QRect>& areas, QSize picture, int longestRun);

    const std::vector<Group>& groups() const { return groups_; }
    // Top to bottom.
    const std::vector<Run>& runs() const { return runs_; }

private:
    std::vector<Group> groups_;
    std::vector<Run> runs_;
};
