/*
 * Merges areas that intersect until the groups' rectangles are apart, then cuts the picture's
 * height into even runs and notes which groups each run reaches. Each group also counts its runs,
 * from which AnnotatedRows knows when the last rows a group needs are copied. The groups end up
 * ordered by their top row.
 */
#include "review/view/ObjectGroups.h"

#include <algorithm>

ObjectGroups::ObjectGroups(const std::vector<QRect>& areas, QSize picture, int longestRun) {
    const QRect whole(QPoint(0, 0), picture);
    for (int i = 0; i < int(areas.size()); ++i) {
        const QRect area = areas[i] & whole;
        if (!area.isEmpty())
            groups_.push_back(Group{area, {i}, 0});
    }
    // Merging two groups can make the larger area meet a third: merge until no areas meet.
    for (bool merged = true; merged;) {
        merged = false;
        std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
            return a.area.top() < b.area.top();
        });
        std::vector<Group> kept;
        std::vector<bool> taken(groups_.size());
        for (size_t a = 0; a < groups_.size(); ++a) {
            if (taken[a])
                continue;
            Group group = std::move(groups_[a]);
            // Sorted by top: a group starting below this one's bottom meets neither it nor any
            // group after it.
            for (size_t b = a + 1;
                 b < groups_.size() && groups_[b].area.top() <= group.area.bottom(); ++b) {
                if (taken[b] || !group.area.intersects(groups_[b].area))
                    continue;
                // The area grows during the scan, so a group already passed over may meet it now;
                // setting merged brings another round that finds it.
                group.area |= groups_[b].area;
                group.objects.insert(group.objects.end(), groups_[b].objects.begin(),
                                     groups_[b].objects.end());
                taken[b] = true;
                merged = true;
            }
            kept.push_back(std::move(group));
        }
        groups_ = std::move(kept);
    }
    // Merging appends indices in the order the groups were met; sorting them restores the stacking
    // order.
    for (Group& group : groups_)
        std::sort(group.objects.begin(), group.objects.end());

    const long long height = picture.height();
    const int pieces = int((height + std::max(1, longestRun) - 1) / std::max(1, longestRun));
    for (int i = 0; i < pieces; ++i) {
        Run run{int(height * i / pieces), int(height * (i + 1) / pieces), {}};
        for (int g = 0; g < int(groups_.size()); ++g) {
            // An area's bottom() is its last row, while a run's bottom is past its last: hence <
            // on one side and <= on the other. Rows 60 to 70 reach both [0, 64) and [64, 128).
            if (groups_[g].area.top() < run.bottom && run.top <= groups_[g].area.bottom()) {
                run.groups.push_back(g);
                ++groups_[g].runs;
            }
        }
        runs_.push_back(std::move(run));
    }
}
