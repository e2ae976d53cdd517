#pragma once

#include <QString>

// The names under which desktops know the program's windows: the window class (X11's WM_CLASS,
// Qt's application name) and the desktop entry's file name without ".desktop" (also the Wayland
// app id). The installed entries carry the same names, as StartupWMClass and as file names.
struct DesktopIdentity {
    QString windowClass;
    QString desktopFileName;

    static DesktopIdentity program(); // "Tavorin", org.tavorin.Tavorin
    static DesktopIdentity demo();    // "Tavorin demo", org.tavorin.Tavorin.Demo

    // Gives the application these names; call before the first window is shown.
    void apply() const;
};
