#pragma once

#include "library/media/FileMenuCommands.h"
#include "library/media/ListCommands.h"
#include "library/media/MediaDialogs.h"
#include "library/media/MediaStores.h"
#include "library/media/MediaTabs.h"
#include "library/media/PhotoPreview.h"
#include "library/media/VideoOpen.h"

#include <QString>
#include <memory>

class BitmapView;
class QAction;
class QLabel;
class QTabWidget;
class QWidget;
class ThumbnailList;

// The media library panel: the photo and video lists with their stores, the hover preview, the
// context menu commands and the File menu's import and folder commands. A list scrolls to each
// entry added to it. The main window owns
// one; its handlers call the piece that does the work.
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

    // The pieces, each reached by the main window's handlers directly.
    const MediaTabs& tabs() const { return tabs_; }
    PhotoPreview& preview() { return preview_; }
    MediaStores& stores() { return stores_; }
    ListCommands& commands() { return commands_; }
    FileMenuCommands& fileMenu() { return fileMenu_; }
    VideoOpen& videoOpen() { return videoOpen_; }
    // The dialogs the commands ask through, for the windows that save pictures as they do.
    MediaDialogs& dialogs() { return *dialogs_; }

private:
    std::unique_ptr<MediaDialogs> dialogs_;
    MediaTabs tabs_;
    PhotoPreview preview_;
    MediaStores stores_;
    ListCommands commands_;
    FileMenuCommands fileMenu_;
    VideoOpen videoOpen_;
};
