#pragma once

#include "review/view/ObjectGroups.h"
#include "review/view/PaintedItems.h"

#include <QImage>
#include <QSemaphore>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class ReviewObject;

// The rows of a picture with objects drawn on it, antialiased, at the picture's size, made on
// Qt's pool from the moment it is built: in each run of rows (ObjectGroups) the rows that groups
// of objects reach are copied into a picture of its own, and each group is painted there as soon
// as its runs are copied, the groups nearest the top first. A row that no group reaches is the
// picture's own. Readers take the rows, top to bottom or several threads at once, while lower
// groups are still painted; row() waits only for the groups that reach the row it asks for.
//
// Built on the GUI thread; until it is destroyed the objects must stay as they are and the GUI
// thread paints none of them. The destructor waits for the pool's work.
class AnnotatedRows {
public:
    enum class Copy {
        ReachedRows, // only the rows that groups of objects reach
        EveryRow,    // the whole picture, for picture()
    };

    // objects: lowest first.
    AnnotatedRows(const QImage& picture, const std::vector<ReviewObject*>& objects,
                  Copy copy = Copy::ReachedRows);
    ~AnnotatedRows();
    AnnotatedRows(const AnnotatedRows&) = delete;
    AnnotatedRows& operator=(const AnnotatedRows&) = delete;

    // Empty when there is no picture or no memory for the copy.
    QSize size() const;
    // Format_ARGB32_Premultiplied for a picture with alpha, Format_RGB32 otherwise.
    QImage::Format format() const { return picture_.format(); }

    // Row y (0 <= y < height), once every group that reaches it is painted.
    const uchar* row(int y);
    // The whole picture with its objects, once every group is painted; built with EveryRow.
    QImage picture();

private:
    void copyRun(int run, bool everyRow);
    void paintGroup(int group);
    void waitForAll();

    QImage picture_; // the picture in format()
    QImage copy_;    // null when no object paints
    // Each object's items, where they paint worked out on the GUI thread, so that the pool
    // threads only paint.
    std::vector<std::vector<PaintedItems::Item>> drawn_;
    std::optional<ObjectGroups> plan_;
    std::unique_ptr<std::atomic<int>[]> runsLeft_; // per group, until it can be painted
    std::unique_ptr<std::atomic<bool>[]> painted_; // per group
    QSemaphore finished_;                          // one per task done
    int tasks_ = 0;
    bool failed_ = false;
};
