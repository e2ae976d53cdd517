#include "library/stores/ThumbnailStoreSync.h"

#include "library/stores/ThumbnailStore.h"
#include "platform/thumbs/ThumbnailList.h"
#include "platform/thumbs/ThumbnailListModel.h"

#include <utility>

ThumbnailStoreSync::ThumbnailStoreSync(QString path, ThumbnailList& list, QObject* parent)
    : QObject(parent)
    , path_(std::move(path))
    , list_(list) {
    const ThumbnailListModel* model = list.thumbnailModel();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { appended(first, last); });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { removing(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) { removed(first); });
    connect(model, &QAbstractItemModel::modelReset, this, &ThumbnailStoreSync::writeWhole);
    connect(model, &QAbstractItemModel::dataChanged, this, &ThumbnailStoreSync::writeWhole);
}

void ThumbnailStoreSync::appended(int first, int last) {
    const ThumbnailListModel* model = list_.thumbnailModel();
    QList<ThumbnailEntry> added;
    for (int row = first; row <= last; ++row)
        added.append(model->entry(row));
    // Rows are only ever appended at the end; anything else is written whole.
    const bool atEnd = last + 1 == list_.imageCount();
    const ThumbnailEntry* after = first > 0 ? &model->entry(first - 1) : nullptr;
    if (!atEnd || !ThumbnailStore::appendEntries(path_, after, added))
        writeWhole();
}

void ThumbnailStoreSync::removing(int first, int last) {
    const ThumbnailListModel* model = list_.thumbnailModel();
    removing_.clear();
    for (int row = first; row <= last; ++row)
        removing_.append(model->entry(row));
}

void ThumbnailStoreSync::removed(int first) {
    const QList<ThumbnailEntry> gone = std::exchange(removing_, {});
    if (!ThumbnailStore::removeEntries(path_, first, gone))
        writeWhole();
}

void ThumbnailStoreSync::writeWhole() {
    // A store that cannot be written keeps what it held; the write at exit tries again.
    ThumbnailStore::write(path_, list_.entries());
}
