#pragma once

#include "library/avi/AviMuxer.h"

#include <QImage>
#include <QString>

class MediaPlayer;

// Test recordings written by the project's own AVI writer: frame k of a recording is
// aviPatternFrame(width, height, k), so a test compares the frame shown with the frame written.
namespace Recordings {

struct Shape {
    int width;
    int height;
    int rate;
    int frames;
};

// A recording closed as the recorder closes it; false when it could not be written whole.
bool write(const QString& path, Shape shape, qint64 segmentBytes = AviMuxer::defaultSegmentBytes);
// A recording whose writer was killed once every frame had reached the file.
bool writeKilled(const QString& path, Shape shape, qint64 segmentBytes);

// A recording of this shape, written on first use into a folder that lasts for the whole test
// run, so that tests share it; its name tells the shape, as "640x480-30fps-60.avi".
QString shared(Shape shape);

QImage frame(Shape shape, int index);
// The frame as the player draws it at size drawn: each pixel the frame's pixel nearest to its
// centre.
QImage frame(Shape shape, int index, QSize drawn);

// Processes events until the player has painted the frame of its newest command.
bool waitUntilShown(const MediaPlayer& player, int timeoutMs = 10000);

} // namespace Recordings
