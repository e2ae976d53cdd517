#include "library/media/ListCommands.h"

#include "library/media/ClipboardImage.h"
#include "library/media/FileCopy.h"
#include "library/media/MediaDialogs.h"
#include "library/media/MediaTabs.h"
#include "library/media/PhotoPreview.h"
#include "library/media/PictureFile.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int saveAsJpegQuality = 100;
} // namespace

ListCommands::ListCommands(const MediaTabs& tabs, PhotoPreview& preview, MediaDialogs& dialogs,
                           QWidget* dialogParent, QAction* Copy1, const QString& PhotoFolder,
                           const QString& VideoFolder)
    : tabs_(tabs)
    , preview_(preview)
    , dialogs_(dialogs)
    , dialogParent_(dialogParent)
    , Copy1_(Copy1)
    , PhotoFolder_(PhotoFolder)
    , VideoFolder_(VideoFolder) {}

void ListCommands::PopM1Popup() {
    Copy1_->setVisible(tabs_.activeTag() == MediaTabs::PhotoTag);
}

void ListCommands::Save1Click() {
    switch (tabs_.activeTag()) {
    case MediaTabs::PhotoTag: {
        if (!showSelectedPhoto())
            return;
        const QImage picture = preview_.picture();
        const auto target =
            dialogs_.savePhoto(dialogParent_, SavePreview::of(picture), saveAsJpegQuality,
                               proposedPhotoPath(), MediaDialogs::Overwrite::Replace);
        if (target && !target->path.isEmpty())
            PictureFile::save(picture, target->path, target->jpegQuality);
        return;
    }
    case MediaTabs::VideoTag: {
        const ThumbnailList* list = tabs_.videoList();
        const int index = list->selectedItem();
        if (index < 0)
            return;
        const QString source = list->imageFileName(index);
        const QString target =
            dialogs_.saveVideo(dialogParent_, VideoFolder_ + QFileInfo(source).fileName());
        if (!target.isEmpty())
            FileCopy::replace(source, target);
        return;
    }
    default:
        return;
    }
}

QString ListCommands::proposedPhotoPath() const {
    const ThumbnailList* photos = tabs_.photoList();
    return PhotoFolder_ + QFileInfo(photos->imageFileName(photos->selectedItem())).fileName();
}

bool ListCommands::showSelectedPhoto() {
    const ThumbnailList* list = tabs_.photoList();
    const int index = list->selectedItem();
    // An unreadable file gives nothing rather than whatever was on show before.
    return index >= 0 && preview_.loadPhoto(list->imageFileName(index));
}

void ListCommands::Copy1Click() {
    if (showSelectedPhoto())
        ClipboardImage::copy(preview_.picture());
}

void ListCommands::Delete1Click() {
    ThumbnailList* list = tabs_.activeList();
    if (!list)
        return;
    const int index = list->selectedItem();
    if (index < 0)
        return;
    const QString path = list->imageFileName(index);
    list->deleteImage(index);
    QFile::remove(path);
}

void ListCommands::DeleteAll1Click() {
    if (ThumbnailList* list = tabs_.activeList())
        list->clear();
}

void ListCommands::MView1MouseDown(int index, Qt::MouseButtons buttons) {
    if (!(buttons & Qt::RightButton) || index < 0)
        return;
    if (ThumbnailList* list = tabs_.activeList())
        list->setSelectedItem(index);
}
