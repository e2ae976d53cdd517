#pragma once

#include <QRect>
#include <QSize>

// Where the main window goes for a live view of a given size: its outer rectangle (frame and
// title bar included) inside the screen's available area. The window is the view plus the room
// around it, centred; one taller than the area is made 10 pixels shorter than the area, put 1
// below its top and narrowed in proportion, and one still wider than the area is made 10 pixels
// narrower than the area and lowered in proportion.
namespace WindowFit {

QRect fitted(QSize outerRoom, QSize view, const QRect& area);

} // namespace WindowFit
