#pragma once

#include <QString>
#include <memory>

class ThumbnailList;
class ThumbnailStoreSync;

// The two lists' store files in the per-user data folder: "mv.db" for the photo list and
// "mv2.db" for the video list.
class MediaStores {
public:
    // appDataFolder ends with "/" (or is empty: the files are then named without a folder).
    MediaStores(const QString& appDataFolder, ThumbnailList* MView1, ThumbnailList* VideoList);
    ~MediaStores();

    // Fills both lists from their stores, dropping entries whose file is gone; from then on
    // every change to a list reaches its store when it happens.
    void LoadThumbnailStores();
    // Writes both lists, photos first; each store is replaced whole or left as it was.
    void SaveThumbnailStores();

    QString photoStorePath() const;
    QString videoStorePath() const;

private:
    const QString& appDataFolder_;
    ThumbnailList* MView1_;
    ThumbnailList* VideoList_;
    std::unique_ptr<ThumbnailStoreSync> photoSync_;
    std::unique_ptr<ThumbnailStoreSync> videoSync_;
};
