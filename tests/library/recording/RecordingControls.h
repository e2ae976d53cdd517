#pragma once

#include "library/recording/VideoRecorder.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QTimer>
#include <QToolButton>
#include <QWidget>

// The main window's controls that the recorder drives, in a window of their own.
struct RecordingControls {
    QWidget window;
    QToolButton* VideoButton = new QToolButton(&window);
    QTimer* Timer1 = new QTimer(&window);
    ThumbnailList* VideoList = new ThumbnailList(&window);

    RecordingControls() { Timer1->setInterval(600); }

    VideoRecorder::Controls controls() { return {VideoButton, Timer1, VideoList}; }
};
