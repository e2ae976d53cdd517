#pragma once

#include <QString>

class ThumbnailList;

// The two lists' store files in the per-user data folder: "mv.db" for the photo list and
// "mv2.db" for the video list.
class MediaStores {
public:
    // appDataFolder ends with "/" (or is empty: the files are then named without a folder).
    MediaStores(const QString& appDataFolder, ThumbnailList* MView1, ThumbnailList* VideoList);

    // Fills both lists from their stores, dropping entries whose file is gone.
    void LoadThumbnailStores();
    // Writes both lists, photos first; each store is replaced whole or left as it was.
    void SaveThumbnailStores();

    QString photoStorePath() const;
    QString videoStorePath() const;

private:
    const QString& appDataFolder_;
    ThumbnailList* MView1_;
    ThumbnailList* VideoList_;
};
