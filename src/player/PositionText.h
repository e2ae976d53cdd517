#pragma once

#include <QString>

class FrameTiming;

// The texts beside the position bar.
namespace PositionText {

// A position in milliseconds as hours (unpadded, not wrapping at 24), minutes, seconds and
// milliseconds: 65,040 ms reads "0:01:05.040".
QString time(qint64 ms);
// The frame on show at ms, counted from 1: "frame 3 of 120"; empty without frames.
QString frame(qint64 ms, const FrameTiming& timing);

} // namespace PositionText
