#pragma once

#include <QIcon>

// The pictures of the review window's buttons, drawn as vectors at whatever size and device
// pixel ratio they are shown, on a grid of GridUnits units whose lines fall on pixel edges at
// 1× and 2×.
namespace ReviewGlyphs {

inline constexpr int GridUnits = 20;

QIcon save();
QIcon deletePhoto();
QIcon copy();
QIcon zoomIn();
QIcon zoomOut();
QIcon fit();
QIcon effectiveSize();
QIcon fullScreen();

// The annotation and measurement bar.
QIcon font();
QIcon undo();
QIcon freehand();
QIcon line();
QIcon box();
QIcon text();
QIcon ruler();
QIcon multiRuler();
QIcon radiusCircle();
QIcon diameterCircle();
QIcon angle();

} // namespace ReviewGlyphs
