#pragma once

#include "platform/codecs/JpegEncoder.h"

#include <QString>
#include <functional>

class CaptureDevice;
class LivePicture;
class QDateTime;
class ThumbnailList;

// The photo command: the live picture, exactly as the live view shows it, becomes a JPEG file
// in the photo folder and an entry at the end of the photo list. A photo that could not be
// saved adds nothing and shows the user nothing.
class PhotoCapture {
public:
    struct Controls {
        ThumbnailList* MView1; // the photo list
    };

    // photoFolder ends with "/" and is read at each photo; capture gives the current capture
    // object (or none).
    PhotoCapture(Controls controls, const LivePicture& picture, const QString& photoFolder,
                 std::function<CaptureDevice*()> capture);

    // Whether a photo file was written and listed; a series of timed photos counts the misses.
    bool Photo1Click();

    // The photo's caption, its file name without ".jpg": the date and time as "yymmddHHnnss"
    // followed by the tick count in decimal.
    static QString caption(const QDateTime& when, quint32 ticks);

    static constexpr int jpegQuality = 100;

private:
    Controls controls_;
    const LivePicture& picture_;
    const QString& photoFolder_;
    std::function<CaptureDevice*()> capture_;
    JpegEncoder IO1; // kept between photos: it reuses its compressor and buffer
};
