#pragma once

#include "player/media/PixelRows.h"

#include <QSize>
#include <vector>

// Makes the copy of a frame at the size it is drawn, each pixel the frame's pixel nearest to its
// centre, row by row as the frame's rows become ready: a row is scaled while it is still in the
// cache of the processor that converted it, and the view only copies the result.
class FrameScaler {
public:
    // Prepares for frames of size from scaled to size to.
    void setSizes(QSize from, QSize to);
    QSize from() const { return from_; }
    QSize to() const { return to_; }

    // Fills the rows of scaled (of size to()) that come from rows [first, end) of picture (of
    // size from()). Several threads may fill the rows of different bands at once.
    void scaleRows(const PixelRows& picture, const PixelRows& scaled, int first, int end) const;
    // The same, each picture row y taken from rowOf(y), which holds from().width() pixels until
    // the next call: a reader may make only the rows that the copy picks, and only when asked.
    template <typename RowOf>
    void scaleRowsOf(const RowOf& rowOf, const PixelRows& scaled, int first, int end) const {
        for (int y = firstRow_[size_t(first)]; y < firstRow_[size_t(end)]; ++y)
            scaleRow(rowOf(pictureRowOf(y)), reinterpret_cast<quint32*>(scaled.row(y)));
    }
    // Whether the copy takes any of picture rows [first, end).
    bool picksFrom(int first, int end) const {
        return firstRow_[size_t(first)] < firstRow_[size_t(end)];
    }

private:
    int pictureRowOf(int y) const;
    void scaleRow(const quint32* from, quint32* to) const;

    QSize from_;
    QSize to_;
    std::vector<int> columns_;  // the picture's column for each column of the copy
    std::vector<int> firstRow_; // the first row of the copy that comes from picture row y or below
    // Where the processor can move eight pixels at once: each group of eight columns of the
    // copy picks its pixels out of the spans eight pixels wide that start at the group's first
    // column, taking spans_ of them; groupOffsets_ holds each pick's distance from that column.
    int groups_ = 0;
    int spans_ = 0;
    std::vector<qint32> groupOffsets_;
};
