#include "library/media/MediaStores.h"

#include "library/stores/ThumbnailStoreSync.h"
#include "library/stores/ThumbnailStores.h"

MediaStores::MediaStores(const QString& appDataFolder, ThumbnailList* MView1,
                         ThumbnailList* VideoList)
    : appDataFolder_(appDataFolder)
    , MView1_(MView1)
    , VideoList_(VideoList) {}

MediaStores::~MediaStores() = default;

QString MediaStores::photoStorePath() const {
    return appDataFolder_ + ThumbnailStores::photoStoreName;
}

QString MediaStores::videoStorePath() const {
    return appDataFolder_ + ThumbnailStores::videoStoreName;
}

void MediaStores::LoadThumbnailStores() {
    photoSync_.reset();
    videoSync_.reset();
    ThumbnailStores::LoadThumbnailStore(photoStorePath(), *MView1_);
    ThumbnailStores::LoadThumbnailStore(videoStorePath(), *VideoList_);
    photoSync_ = std::make_unique<ThumbnailStoreSync>(photoStorePath(), *MView1_);
    videoSync_ = std::make_unique<ThumbnailStoreSync>(videoStorePath(), *VideoList_);
}

void MediaStores::SaveThumbnailStores() {
    // A store that cannot be written keeps its previous contents; nothing is reported.
    ThumbnailStores::save(photoStorePath(), *MView1_);
    ThumbnailStores::save(videoStorePath(), *VideoList_);
}
