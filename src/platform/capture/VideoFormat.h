#pragma once

#include <QString>

// One capture format of a device: a pixel format and the frame sizes it offers. A device that
// offers a few fixed sizes lists one entry per size (minimum = maximum); a device with a range
// lists one entry spanning it in steps of stepWidth × stepHeight.
struct VideoFormat {
    QString format; // pixel format text, e.g. "YUYV", "MJPG" or "RGB32"
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    int stepWidth = 1;
    int stepHeight = 1;
    double framesPerSecond = 0; // rate at the maximum size; 0 when chosen only on connecting

    // A fixed-size format.
    static VideoFormat fixed(const QString& format, int width, int height, double fps);

    // True when width × height lies in the range on the steps.
    bool offers(int width, int height) const;

    bool operator==(const VideoFormat&) const = default;
};
