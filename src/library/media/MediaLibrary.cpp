#include "library/media/MediaLibrary.h"

#include "library/media/FileDialogs.h"
#include "platform/BitmapView.h"
#include "platform/thumbs/ThumbnailList.h"
#include "platform/thumbs/ThumbnailListModel.h"

#include <QWidget>

namespace {
std::unique_ptr<MediaDialogs> orRealDialogs(std::unique_ptr<MediaDialogs> dialogs) {
    return dialogs ? std::move(dialogs) : std::make_unique<FileDialogs>();
}
} // namespace

MediaLibrary::MediaLibrary(Controls c, Folders folders, std::unique_ptr<MediaDialogs> dialogs)
    : dialogs_(orRealDialogs(std::move(dialogs)))
    , tabs_(c.PageControl1, c.spSkinTabSheet1, c.spSkinTabSheet2, c.MView1, c.VideoList)
    , preview_({c.MView1, c.ImagePanel, c.ImageView, c.ImageStatus})
    , stores_(folders.AppDataFolder, c.MView1, c.VideoList)
    , commands_(tabs_, preview_, *dialogs_, c.dialogParent, c.Copy1, folders.PhotoFolder,
                folders.VideoFolder)
    , fileMenu_(c.MView1, folders.PhotoFolder, folders.VideoFolder, *dialogs_, c.dialogParent)
    , videoOpen_(tabs_) {
    // The preview hides as soon as the pointer moves onto it, buttons pressed or not.
    c.ImageView->setMouseTracking(true);
    // A new photo, import or recording is shown where it lands, at the end of its list.
    for (ThumbnailList* list : {c.MView1, c.VideoList})
        QObject::connect(
            list->thumbnailModel(), &QAbstractItemModel::rowsInserted, list,
            [list](const QModelIndex&, int, int last) { list->ensureImageVisible(last); });
}

MediaLibrary::~MediaLibrary() = default;
