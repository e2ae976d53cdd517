#pragma once

#include <QColor>
#include <QIcon>

// The tool bar's pictures, painted when shown so that they scale with the screen. Their outlines
// are drawn in the ink, which follows the text colour that the active skin gives the tool bar's
// buttons, so that they stand out on a light tool bar and on a dark one alike.
namespace ToolbarGlyphs {
QIcon photo();
QIcon video();
// The record button's other picture while it blinks during a recording.
QIcon videoRecording();
QIcon timer();
QIcon fullscreen();

QColor ink();
// Every glyph made so far and later is drawn in this ink from its next paint on.
void setInk(const QColor& colour);
} // namespace ToolbarGlyphs
