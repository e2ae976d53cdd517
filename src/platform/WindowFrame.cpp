#include "platform/WindowFrame.h"

#include <QWidget>

namespace WindowFrame {

QMargins margins(const QWidget* window) {
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace WindowFrame
