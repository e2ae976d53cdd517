#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points XDG_DATA_HOME at a fresh temporary folder for the life of the object, so that a test
// sees a first run and leaves nothing in the user's own data folder.
class TempDataHome {
public:
    TempDataHome();
    ~TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    QString path() const { return dir_.path(); }
    // The per-user data folder the program will use, with its trailing separator.
    QString appDataFolder() const { return dir_.path() + "/Optelia/"; }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
    bool hadValue_ = false;
};
