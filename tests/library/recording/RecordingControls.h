#pragma once

#include "library/recording/VideoRecorder.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

// The main window's controls that the recorder drives, in a window of their own.
struct RecordingControls {
    QWidget window;
    QAction* Video1 = action("&Video");
    QToolButton* VideoButton = new QToolButton(&window);
    QTimer* Timer1 = new QTimer(&window);
    QAction* Photo1 = action("&Photo");
    QToolButton* PhotoButton = new QToolButton(&window);
    QAction* N3202401 = action("320*240");
    QAction* N6404801 = action("640*480");
    QAction* N128010241 = action("1280*1024");
    QAction* N160012002 = action("1600*1200");
    QAction* N20481536 = action("2048*1536");
    QAction* N25921944 = action("2592*1944");
    QMenu* DateTime1 = new QMenu(QStringLiteral("Date/Time"), &window);
    QAction* On1 = DateTime1->addAction(QStringLiteral("&On"));
    QAction* Off1 = DateTime1->addAction(QStringLiteral("O&ff"));
    QMenu* Capture1 = new QMenu(QStringLiteral("&Capture"), &window);
    QAction* skin11 = action("Skin1");
    QAction* skin21 = action("Skin2");
    QAction* skin31 = action("Skin3");
    QAction* VideoFilter1 = action("&Preferences");
    // Left alone by the recorder.
    QAction* Rotate1 = action("&Rotate");
    QAction* Import1 = action("Import");
    ThumbnailList* VideoList = new ThumbnailList(&window);

    RecordingControls() { Timer1->setInterval(600); }

    // Every control the recording switches off.
    QList<QAction*> switchedActions() const {
        return {Photo1,
                N3202401,
                N6404801,
                N128010241,
                N160012002,
                N20481536,
                N25921944,
                DateTime1->menuAction(),
                On1,
                Off1,
                Capture1->menuAction(),
                skin11,
                skin21,
                skin31,
                VideoFilter1};
    }

    VideoRecorder::Controls controls(BitmapView* View1) {
        return {Video1,     VideoButton, Timer1,    Photo1,    PhotoButton,  N3202401, N6404801,
                N128010241, N160012002,  N20481536, N25921944, DateTime1,    On1,      Off1,
                Capture1,   skin11,      skin21,    skin31,    VideoFilter1, View1,    VideoList};
    }

private:
    QAction* action(const char* text) { return new QAction(QString::fromUtf8(text), &window); }
};
