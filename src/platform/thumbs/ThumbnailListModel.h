#pragma once

#include "platform/thumbs/ThumbnailEntry.h"

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QList>
#include <QVector>

// The entries of a thumbnail list in their order. Thumbnails stay encoded until a view asks for
// one; decoded pictures live in a cache bounded in bytes, so a list of ten thousand entries costs
// its JPEG bytes plus what is on screen.
class ThumbnailListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ThumbnailRole = Qt::UserRole + 1, // the decoded picture, a QImage (null when none)
        FileNameRole,
        InfoTextRole,
    };

    explicit ThumbnailListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The decoded thumbnail of a row; decodes on first use.
    QImage thumbnail(int row) const;
    const ThumbnailEntry& entry(int row) const { return items_.at(row).entry; }
    QList<ThumbnailEntry> entries() const;

    // Appends at the end. A decoded picture, when given, primes the cache so a fresh entry is
    // shown exactly as it was made.
    int append(const ThumbnailEntry& entry, const QImage& decoded = QImage());
    void setEntries(const QList<ThumbnailEntry>& entries);
    void clear();
    // Removes the given rows (any order, duplicates ignored) in one step.
    void removeRowSet(QList<int> rows);

    void setFileName(int row, const QString& fileName);
    void setInfoText(int row, const QString& infoText);

    void setCacheLimit(qsizetype bytes);
    qsizetype cacheLimit() const { return cache_.maxCost(); }
    int cachedThumbnailCount() const { return int(cache_.count()); }

private:
    struct Slot {
        quint64 id;
        ThumbnailEntry entry;
    };

    QVector<Slot> items_;
    quint64 nextId_ = 1;
    // Keyed by a slot's id, not its row, so removals never show a neighbour's picture.
    mutable QCache<quint64, QImage> cache_;
};
