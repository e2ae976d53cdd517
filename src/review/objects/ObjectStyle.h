#pragma once

#include <QColor>
#include <QFont>
#include <QPen>

// How an object is drawn: the pen (colour, one of the seven styles, width in picture pixels),
// the font and colour of text boxes, and whether a text box has a background and a border. The
// window's template is one of these; each object keeps the copy it was drawn with.
struct ObjectStyle {
    // The pen styles by selector index: solid, dash, dot, dash-dot, dash-dot-dot, none, and
    // solid drawn inside the frame.
    static constexpr int StyleCount = 7;
    static constexpr int InsideFrame = 6;

    QColor colour = Qt::black;
    int penStyle = 0;
    int width = 1;
    QFont font;
    QColor textColour = Qt::black;
    bool textBackground = true;
    bool textBorder = true;

    QPen pen() const {
        static constexpr Qt::PenStyle styles[StyleCount] = {
            Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
            Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
        QPen p(colour, width, styles[penStyle >= 0 && penStyle < StyleCount ? penStyle : 0],
               Qt::FlatCap, Qt::MiterJoin);
        return p;
    }
    // How far a frame is drawn inside its outline: half the width for "inside frame".
    qreal inset() const { return penStyle == InsideFrame ? width / 2.0 : 0; }
};
