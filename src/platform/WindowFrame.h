#pragma once

#include <QMargins>

class QWidget;

// The frame and title bar that the window system draws around a top-level window. They are
// known only once the window system has framed the window; until then they are none.
namespace WindowFrame {

QMargins margins(const QWidget* window);

} // namespace WindowFrame
