#pragma once

#include <QString>
#include <Qt>

class MediaDialogs;
class MediaTabs;
class PhotoPreview;
class QAction;
class QWidget;

// The shared context menu of the two lists and the right-button selection. Each command works on
// the selected entry of the shown list and does nothing without one; none asks for confirmation
// and none reports a failure.
class ListCommands {
public:
    // The folders are the main window's photo and video folders, ending with "/".
    ListCommands(const MediaTabs& tabs, PhotoPreview& preview, MediaDialogs& dialogs,
                 QWidget* dialogParent, QAction* Copy1, const QString& PhotoFolder,
                 const QString& VideoFolder);

    // Copy is offered on the photo tab only.
    void PopM1Popup();
    // Photo: saves the photo under a chosen name and type. Video: copies the file to a chosen
    // name, replacing a file there. The dialog proposes the entry's file name in the photo (or
    // video) folder.
    void Save1Click();
    // Puts the selected photo on the clipboard (the photo list's selection, whichever tab shows).
    void Copy1Click();
    // Removes the selected entry, then deletes its file; the entry goes even when the file
    // cannot be deleted.
    void Delete1Click();
    // Empties the shown list; no file is deleted.
    void DeleteAll1Click();
    // A mouse button went down on a list over entry index (-1 for none).
    void MView1MouseDown(int index, Qt::MouseButtons buttons);

    // What a save dialog proposes for the selected photo: its file name in the photo folder.
    QString proposedPhotoPath() const;

private:
    // Puts the selected photo on show; false when none is selected or it cannot be read.
    bool showSelectedPhoto();

    const MediaTabs& tabs_;
    PhotoPreview& preview_;
    MediaDialogs& dialogs_;
    QWidget* dialogParent_;
    QAction* Copy1_;
    const QString& PhotoFolder_;
    const QString& VideoFolder_;
};
