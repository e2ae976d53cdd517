#pragma once

#include <QPixmap>

// The built-in splash picture, 400 x 320, painted at start-up.
QPixmap builtInSplashPicture();
