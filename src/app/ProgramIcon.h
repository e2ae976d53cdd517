#pragma once

#include <QPixmap>

// The program's icon: a microscope on a lit disc, painted at the size asked for. The picture is
// resources/icons/org.tavorin.Tavorin.svg, the same file the desktop's icon theme gets.
QPixmap programIcon(int size = 32);
