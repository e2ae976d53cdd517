#pragma once

#include <QString>

// Where the program finds its own files and keeps the user's. Folder texts end with "/" and are
// joined to file names by concatenation.
namespace AppFolders {

// The folder of the executable (its real location, symbolic links resolved).
QString programFolder();
// Lets a test run the program's code against a folder of its own; empty restores the default.
void overrideProgramFolder(const QString& folder);

// The per-user data folder: the XDG data home ($XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share) followed by "Optelia/". Empty when neither is known. The data home itself is
// created when missing, as the XDG rules ask of a writer; the "Optelia" folder is not.
QString locateAppDataFolder();

// Creates one folder level; an existing folder or a failure is ignored.
void createFolder(const QString& folder);

// Appends "/" unless the text already ends with it.
QString withTrailingSeparator(const QString& folder);

} // namespace AppFolders
