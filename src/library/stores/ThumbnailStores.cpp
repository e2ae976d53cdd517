#include "library/stores/ThumbnailStores.h"

#include "library/stores/ThumbnailStore.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QFileInfo>

namespace ThumbnailStores {

namespace {

// Selects every entry whose file is gone and deletes them together.
void pruneMissingFiles(ThumbnailList& list) {
    list.deselectAll();
    list.setEnableMultiSelect(true);
    list.beginSelectImages();
    const int count = list.imageCount();
    for (int i = 0; i < count; ++i)
        if (!QFileInfo::exists(list.imageFileName(i)))
            list.selectImage(i);
    list.endSelectImages();
    list.deleteSelectedImages();
    list.setEnableMultiSelect(false);
    list.deselectAll();
}

} // namespace

void LoadThumbnailStore(const QString& path, ThumbnailList& list) {
    ThumbnailStore::Reading reading = ThumbnailStore::read(path);
    if (reading.status == ThumbnailStore::Status::Missing)
        return;
    // A stray journal or log that no writer can account for is what stands in the way, not the
    // store's own pages: it goes aside, and the store is read again.
    if (reading.status != ThumbnailStore::Status::Loaded && ThumbnailStore::setAsideSideFiles(path))
        reading = ThumbnailStore::read(path);
    if (reading.status != ThumbnailStore::Status::Loaded) {
        list.clear();
        ThumbnailStore::setAside(path, reading.status);
        return;
    }
    list.setEntries(reading.entries);
    pruneMissingFiles(list);
    // The store follows the list change by change from here on, so it must hold the same
    // entries: what was dropped goes from the file too.
    if (list.imageCount() != reading.entries.size())
        save(path, list);
}

bool save(const QString& path, const ThumbnailList& list) {
    return ThumbnailStore::write(path, list.entries());
}

} // namespace ThumbnailStores
