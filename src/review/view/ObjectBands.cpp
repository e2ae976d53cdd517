/*
 * Sweeps the objects from the top and joins those whose rows overlap into bands, then walks down
 * the picture cutting each band and each gap between bands into runs.
 */
#include "review/view/ObjectBands.h"

#include <algorithm>

ObjectBands::ObjectBands(const std::vector<Rows>& objects, int height, int longestRun) {
    std::vector<Rows> inside(objects.size());
    std::vector<int> byTop;
    for (int i = 0; i < int(objects.size()); ++i) {
        // An object wholly outside the picture gets an empty range here and joins no band.
        inside[i] = Rows{std::max(objects[i].top, 0), std::min(objects[i].bottom, height)};
        if (inside[i].top < inside[i].bottom)
            byTop.push_back(i);
    }
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](int a, int b) { return inside[a].top < inside[b].top; });
    for (const int i : byTop) {
        const Rows& rows = inside[i];
        // The bottom is past the last row, so [0, 10) and [10, 20) make two bands, but [0, 10) and
        // [9, 20) make one.
        if (bands_.empty() || rows.top >= bands_.back().bottom)
            bands_.push_back(Band{rows.top, rows.bottom, {}, 0});
        Band& band = bands_.back();
        band.bottom = std::max(band.bottom, rows.bottom);
        band.objects.push_back(i);
    }
    longestRun = std::max(1, longestRun);
    int row = 0;
    for (int b = 0; b < int(bands_.size()); ++b) {
        Band& band = bands_[b];
        // Back from order of top row to the order given, for painting.
        std::sort(band.objects.begin(), band.objects.end());
        cut(row, band.top, -1, longestRun);
        cut(band.top, band.bottom, b, longestRun);
        row = band.bottom;
    }
    cut(row, height, -1, longestRun);
}

void ObjectBands::cut(int top, int bottom, int band, int longestRun) {
    const long long rows = bottom - top;
    if (rows <= 0)
        return;
    // Rounded up, then shared evenly: 100 rows with a longestRun of 64 make two runs of 50, not 64
    // and 36.
    const int pieces = int((rows + longestRun - 1) / longestRun);
    for (int i = 0; i < pieces; ++i)
        runs_.push_back(
            Run{top + int(rows * i / pieces), top + int(rows * (i + 1) / pieces), band});
    if (band >= 0)
        bands_[band].runs = pieces;
}
