#pragma once

#include "review/measure/Calibration.h"

#include <QImage>
#include <QString>
#include <functional>

class ListCommands;
class MediaDialogs;

// What the main window hands the review window when it opens it.
struct ReviewHandover {
    // The picture of the main window's preview view; the window keeps a copy of it.
    QImage picture;
    // Whether the main window is shown full screen (borderless).
    bool ownerFullScreen = false;
    // The edition profile's choice to show the annotation and measurement bar, and its
    // calibration of the measuring scale.
    bool ShowAnnotationBar = true;
    Calibration calibration;
    // Where the language files are, and the current language.
    QString ProgramFolder;
    QString LanguageName;
    // The media library's commands, which Copy and Delete run (without them those buttons rest),
    // and the dialogs Save asks through (without them, the real file dialogs).
    ListCommands* commands = nullptr;
    MediaDialogs* dialogs = nullptr;
    // Asks where to save the measurements table, opening on proposed (a folder and name); without
    // it, the real file dialog.
    std::function<QString(QWidget* parent, const QString& proposed)> measurementsFile;
};
