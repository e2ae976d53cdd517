#pragma once

#include <QPixmap>

// The program's icon: a microscope on a lit disc, painted at the size asked for.
QPixmap programIcon(int size = 32);
