#pragma once

#include <vector>

// How the saved copy of a picture is cut into runs of rows for the thread pool, so that its
// objects are painted in parallel without any object or any row being painted from two threads:
// objects whose rows meet share one band, which one thread paints, in stacking order, once every
// run of the band has been copied. Rows outside every band are only copied. Every run is at most
// longestRun rows and lies inside one band or outside all of them.
class ObjectBands {
public:
    // The rows [top, bottom) an object paints; rows outside the picture's height count for none.
    struct Rows {
        int top = 0;
        int bottom = 0;
    };
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<int> objects; // indices into the rows given, in their order
        int runs = 0;             // how many runs the band is cut into
    };
    struct Run {
        int top = 0;
        int bottom = 0;
        int band = -1; // none for rows no object paints
    };

    ObjectBands(const std::vector<Rows>& objects, int height, int longestRun);

    const std::vector<Band>& bands() const { return bands_; }
    // Top to bottom, together every row of the picture once.
    const std::vector<Run>& runs() const { return runs_; }

private:
    void cut(int top, int bottom, int band, int longestRun);

    std::vector<Band> bands_;
    std::vector<Run> runs_;
};
