#pragma once

#include <QString>

struct AVStream;

// Completes FFmpeg's index of the video stream of an AVI file from the file's own chunks, so
// that every frame that lies whole in the file can be sought: also in a recording whose indexes
// were never written (its writer was killed) and in a file cut short after its indexes were
// (they point past its end). Frame k gets timestamp first + k, as FFmpeg numbers them: first is
// the stream's start in its header, 0 when the index is built from the chunks alone.
namespace AviFrameIndex {

struct Frames {
    qint64 first = 0; // the timestamp of frame 0
    int count = 0;    // the frames that lie whole in the file
};

// The frames of the file at path. keyFrames: every frame decodes on its own, so the frames
// found get the key-frame mark.
Frames complete(AVStream* stream, const QString& path, bool keyFrames);

} // namespace AviFrameIndex
