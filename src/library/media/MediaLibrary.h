#pragma once

#include "library/media/FileMenuCommands.h"
#include "library/media/ListCommands.h"
#include "library/media/MediaDialogs.h"
#include "library/media/MediaStores.h"
#include "library/media/MediaTabs.h"
#include "library/media/PhotoPreview.h"

#include <QString>
#include <memory>

class BitmapView;
class QAction;
class QLabel;
class QTabWidget;
class QWidget;
class ThumbnailList;

// The media library panel: the photo and video lists with their stores, the hover preview, the
// context menu commands and the File menu's import and folder commands. The main window owns
// one and calls it from its handlers.
class MediaLibrary {
public:
    struct Controls {
        QTabWidget* PageControl1;
        QWidget* spSkinTabSheet1; // the photo tab
        QWidget* spSkinTabSheet2; // the video tab
        ThumbnailList* MView1;
        ThumbnailList* VideoList;
        QWidget* ImagePanel;
        BitmapView* ImageView;
        QLabel* ImageStatus;
        QAction* Copy1;
        QWidget* dialogParent; // the main window
    };
    // The main window's folders, each ending with "/"; the folder commands change the last two.
    struct Folders {
        const QString& AppDataFolder;
        QString& PhotoFolder;
        QString& VideoFolder;
    };

    // Without dialogs, the real file dialogs are shown.
    MediaLibrary(Controls controls, Folders folders, std::unique_ptr<MediaDialogs> dialogs = {});
    ~MediaLibrary();

    void LoadThumbnailStores() { stores_.LoadThumbnailStores(); }
    void SaveThumbnailStores() { stores_.SaveThumbnailStores(); }

    void MView1MouseMove(int index) { preview_.MView1MouseMove(index); }
    void ImageViewMouseMove() { preview_.ImageViewMouseMove(); }
    void MView1MouseDown(int index, Qt::MouseButtons buttons) {
        commands_.MView1MouseDown(index, buttons);
    }

    void PopM1Popup() { commands_.PopM1Popup(); }
    void Save1Click() { commands_.Save1Click(); }
    void Copy1Click() { commands_.Copy1Click(); }
    void Delete1Click() { commands_.Delete1Click(); }
    void DeleteAll1Click() { commands_.DeleteAll1Click(); }

    void Import1Click() { fileMenu_.Import1Click(); }
    void PhotosDirectory1Click() { fileMenu_.PhotosDirectory1Click(); }
    void VideosDirectory1Click() { fileMenu_.VideosDirectory1Click(); }

    const MediaTabs& tabs() const { return tabs_; }
    PhotoPreview& preview() { return preview_; }
    MediaStores& stores() { return stores_; }

private:
    std::unique_ptr<MediaDialogs> dialogs_;
    MediaTabs tabs_;
    PhotoPreview preview_;
    MediaStores stores_;
    ListCommands commands_;
    FileMenuCommands fileMenu_;
};
