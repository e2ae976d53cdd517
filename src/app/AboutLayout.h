#pragma once

#include <QPoint>
#include <QSize>

// Where the About window's parts go once its label has sized itself to the text: the window as
// wide as the label reaches plus 8, the button centred 8 below the label, 50 below the button.
struct AboutLayout {
    QSize window;
    QPoint button;

    static AboutLayout compute(QPoint labelPos, QSize labelSize, QSize buttonSize);
};
