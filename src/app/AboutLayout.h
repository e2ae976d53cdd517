#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

// Where the About window's parts go once its label has sized itself to the text: the window as
// wide as the label reaches plus 8, the button centred 8 below the label, 50 below the button.
// The window's width and height are its outer size, frame and title bar included; the label and
// the button lie in its client area.
struct AboutLayout {
    struct Parts {
        QPoint labelPos;
        QSize textSize;     // the label's text alone
        int shadow = 0;     // how far the text's shadow reaches beyond it, right and down
        int iconBottom = 0; // the label is at least as tall as the icon beside it reaches
        int titleWidth = 0; // the outer width that shows the window's title whole
        QSize buttonSize;
        QMargins frame; // the window system's frame around the client area
    };

    QSize label;
    QPoint button;
    QSize window; // outer
    QSize client;

    static AboutLayout compute(const Parts& parts);
};
