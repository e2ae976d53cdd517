#pragma once

#include <QRect>
#include <QSize>

// Where a picture is drawn inside a display area: as large as it fits with its proportions kept,
// centred across the spare room (integer halves truncated), flush with the area's top or left.
namespace PictureFit {

QRect into(QSize picture, QSize area);

} // namespace PictureFit
