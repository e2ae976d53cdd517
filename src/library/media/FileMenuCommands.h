#pragma once

#include <QString>

class MediaDialogs;
class QWidget;
class ThumbnailList;

// The File menu's media commands: importing a picture into the photo list and choosing the photo
// and video folders.
class FileMenuCommands {
public:
    // The folders are the main window's; they end with "/" and are changed in place.
    FileMenuCommands(ThumbnailList* MView1, QString& PhotoFolder, QString& VideoFolder,
                     MediaDialogs& dialogs, QWidget* dialogParent);

    // Appends the chosen file to the photo list where it lies (it is not copied); a file that
    // cannot be read still gets its entry, without a thumbnail. The choice starts in the photo
    // folder.
    void Import1Click();
    // The choice starts at the current folder. Only what is taken afterwards goes to the new
    // folder; the lists keep their paths.
    void PhotosDirectory1Click();
    void VideosDirectory1Click();

private:
    void chooseFolder(QString& folder);

    ThumbnailList* MView1_;
    QString& PhotoFolder_;
    QString& VideoFolder_;
    MediaDialogs& dialogs_;
    QWidget* dialogParent_;
};
