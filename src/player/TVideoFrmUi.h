#pragma once

#include "player/PlayerGlyphs.h"

class PositionBar;
class QDialog;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;

// The player window's controls as designed: setupUi creates the display area, the position bar,
// the buttons with their glyphs, the labels and the timer inside the window, names each after its
// form name and places it in the 597 × 512 client area. It connects nothing.
class TVideoFrmUi {
public:
    void setupUi(QDialog* VideoFrm);

    QFrame* Animate = nullptr;
    PositionBar* Track = nullptr;
    QToolButton* stopBtn = nullptr;
    QToolButton* prevBtn = nullptr;
    QToolButton* backBtn = nullptr;
    QToolButton* playBtn = nullptr;
    QToolButton* forwardBtn = nullptr;
    QToolButton* nextbtn = nullptr;
    QLabel* Label1 = nullptr;
    // The number of the frame on show, beside the time.
    QLabel* FrameLabel = nullptr;
    QTimer* Timer1 = nullptr;

    // The two glyph lists the buttons take their pictures from.
    GlyphList Glyphs32{32};
    GlyphList Glyphs48{48};
};
