#pragma once

#include <QIcon>

// The tool bar's pictures, painted at start-up so that they scale with the screen.
namespace ToolbarGlyphs {
QIcon photo();
QIcon video();
// The record button's other picture while it blinks during a recording.
QIcon videoRecording();
QIcon timer();
QIcon fullscreen();
} // namespace ToolbarGlyphs
