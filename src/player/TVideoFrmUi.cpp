/*
 * Lays out a fixed-size window by absolute rectangles; no layout moves anything later, so each
 * coordinate has to agree with its neighbours. setupUi makes the controls children of the dialog,
 * which deletes them with itself, and two local helpers give buttons and labels their shared
 * settings. A second call would add a second set.
 */
#include "player/TVideoFrmUi.h"

#include "player/PositionBar.h"
#include "player/PositionLabel.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr QSize ClientSize(597, 512);

QToolButton* button(QDialog* window, const char* name, const GlyphList& glyphs, const char* glyph,
                    QRect at) {
    auto* b = new QToolButton(window);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    b->setIconSize(QSize(glyphs.pixels(), glyphs.pixels()));
    b->setIcon(glyphs.icon(QLatin1String(glyph)));
    b->setAutoRaise(true);
    // The window takes the keys, whichever control was clicked last.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* label(QDialog* window, const char* name, QRect at) {
    auto* l = new PositionLabel(window);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(at);
    // A new text then only repaints the label: the window has no layout to tell.
    l->setFixedSize(at.size());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Times and counts: never read as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

void TVideoFrmUi::setupUi(QDialog* VideoFrm) {
    VideoFrm->setObjectName(QStringLiteral("VideoFrm"));
    VideoFrm->setFixedSize(ClientSize);

    Animate = new QFrame(VideoFrm);
    Animate->setObjectName(QStringLiteral("Animate"));
    Animate->setGeometry(8, 2, 580, 435);
    // The selector matches the object name set above, so the black does not spread to child
    // widgets.
    Animate->setStyleSheet(QStringLiteral("QFrame#Animate { background-color: black; }"));

    Track = new PositionBar(VideoFrm);
    Track->setObjectName(QStringLiteral("Track"));
    Track->setGeometry(4, 438, 589, 20);
    Track->setRange(0, 100);
    Track->setFocusPolicy(Qt::NoFocus);

    // The buttons begin where the bar ends: 438 + 20 = 458. The 54-pixel play button reaches the
    // bottom edge at 512, and the 40-pixel ones sit (54 - 40) / 2 = 7 lower to share its centre
    // line.
    constexpr int row = 458;
    stopBtn = button(VideoFrm, "stopBtn", Glyphs32, "stop", QRect(8, row + 7, 40, 40));
    prevBtn = button(VideoFrm, "prevBtn", Glyphs32, "previous", QRect(50, row + 7, 40, 40));
    backBtn = button(VideoFrm, "backBtn", Glyphs32, "backforward", QRect(92, row + 7, 40, 40));
    playBtn = button(VideoFrm, "playBtn", Glyphs48, "play", QRect(134, row, 54, 54));
    forwardBtn =
        button(VideoFrm, "forwardBtn", Glyphs32, "fastforward", QRect(190, row + 7, 40, 40));
    nextbtn = button(VideoFrm, "nextbtn", Glyphs32, "next", QRect(232, row + 7, 40, 40));

    Label1 = label(VideoFrm, "Label1", QRect(290, row + 8, 298, 20));
    FrameLabel = label(VideoFrm, "FrameLabel", QRect(290, row + 28, 298, 18));

    Timer1 = new QTimer(VideoFrm);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Setting the interval does not start the timer; it ticks only after a start.
    Timer1->setInterval(100);
}
