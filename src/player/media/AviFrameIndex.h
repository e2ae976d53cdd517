#pragma once

#include <QString>

struct AVStream;

// Completes FFmpeg's index of the video stream of an AVI file from the file's own chunks, so
// that every frame that lies whole in the file can be sought: also in a recording whose indexes
// were never written (its writer was killed) and in a file cut short after its indexes were
// (they point past its end). Frame k gets timestamp k, as FFmpeg numbers them.
namespace AviFrameIndex {

// The number of frames that lie whole in the file at path. keyFrames: every frame decodes on
// its own, so the frames found get the key-frame mark.
int complete(AVStream* stream, const QString& path, bool keyFrames);

} // namespace AviFrameIndex
