#include "library/media/FileMenuCommands.h"

#include "library/media/MediaDialogs.h"
#include "platform/AppFolders.h"
#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QDir>
#include <QFileInfo>

FileMenuCommands::FileMenuCommands(ThumbnailList* MView1, QString& PhotoFolder,
                                   QString& VideoFolder, MediaDialogs& dialogs,
                                   QWidget* dialogParent)
    : MView1_(MView1)
    , PhotoFolder_(PhotoFolder)
    , VideoFolder_(VideoFolder)
    , dialogs_(dialogs)
    , dialogParent_(dialogParent) {}

void FileMenuCommands::Import1Click() {
    const QString path = dialogs_.importFile(dialogParent_, PhotoFolder_);
    if (path.isEmpty())
        return;
    // Read at thumbnail size: a large picture is never decoded whole for its entry.
    const QImage thumbnail = ThumbnailCodec::readThumbnail(path, MView1_->thumbnailSize());
    MView1_->appendImage(thumbnail, path, QFileInfo(path).fileName());
}

void FileMenuCommands::chooseFolder(QString& folder) {
    const QString chosen = dialogs_.chooseFolder(dialogParent_, folder);
    if (chosen.isEmpty())
        return;
    folder = AppFolders::withTrailingSeparator(QDir::fromNativeSeparators(chosen));
}

void FileMenuCommands::PhotosDirectory1Click() {
    chooseFolder(PhotoFolder_);
}

void FileMenuCommands::VideosDirectory1Click() {
    chooseFolder(VideoFolder_);
}
