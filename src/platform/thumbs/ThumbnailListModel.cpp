#include "platform/thumbs/ThumbnailListModel.h"

#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailToolTip.h"

#include <algorithm>

namespace {
// Enough for several screens of 120 x 90 thumbnails.
constexpr qsizetype defaultCacheBytes = 48 * 1024 * 1024;
// Past this many separate runs of rows, one reset is cheaper than a removal per run.
constexpr int maxRemovalRuns = 64;

qsizetype costOf(const QImage& image) {
    return std::max<qsizetype>(1, image.sizeInBytes());
}
} // namespace

ThumbnailListModel::ThumbnailListModel(QObject* parent)
    : QAbstractListModel(parent)
    , cache_(defaultCacheBytes) {}

int ThumbnailListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant ThumbnailListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ThumbnailEntry& e = items_.at(index.row()).entry;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case InfoTextRole:
        return e.infoText;
    case Qt::ToolTipRole:
        return ThumbnailToolTip::of(e.fileName);
    case Qt::AccessibleDescriptionRole:
    case FileNameRole:
        return e.fileName;
    case ThumbnailRole:
        return thumbnail(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags ThumbnailListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ThumbnailListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > items_.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    for (int i = row; i < row + count; ++i)
        cache_.remove(items_.at(i).id);
    items_.remove(row, count);
    endRemoveRows();
    return true;
}

QImage ThumbnailListModel::thumbnail(int row) const {
    if (row < 0 || row >= items_.size())
        return {};
    const Slot& slot = items_.at(row);
    if (const QImage* cached = cache_.object(slot.id))
        return *cached;
    QImage decoded = ThumbnailCodec::decode(slot.entry.thumbnail);
    // A picture bigger than the whole cache is shown but not kept (QCache would drop it anyway).
    if (costOf(decoded) <= cache_.maxCost())
        cache_.insert(slot.id, new QImage(decoded), costOf(decoded));
    return decoded;
}

QList<ThumbnailEntry> ThumbnailListModel::entries() const {
    QList<ThumbnailEntry> list;
    list.reserve(items_.size());
    for (const Slot& slot : items_)
        list.append(slot.entry);
    return list;
}

int ThumbnailListModel::append(const ThumbnailEntry& entry, const QImage& decoded) {
    const int row = int(items_.size());
    beginInsertRows(QModelIndex(), row, row);
    const quint64 id = nextId_++;
    items_.append(Slot{id, entry});
    if (!decoded.isNull() && costOf(decoded) <= cache_.maxCost())
        cache_.insert(id, new QImage(decoded), costOf(decoded));
    endInsertRows();
    return row;
}

void ThumbnailListModel::setEntries(const QList<ThumbnailEntry>& entries) {
    beginResetModel();
    cache_.clear();
    items_.clear();
    items_.reserve(entries.size());
    for (const ThumbnailEntry& e : entries)
        items_.append(Slot{nextId_++, e});
    endResetModel();
}

void ThumbnailListModel::clear() {
    beginResetModel();
    cache_.clear();
    items_.clear();
    endResetModel();
}

void ThumbnailListModel::removeRowSet(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int r) { return r < 0 || r >= items_.size(); }),
               rows.end());
    if (rows.isEmpty())
        return;

    // Runs of consecutive rows, each as (first, count).
    QVector<std::pair<int, int>> runs;
    for (int r : rows) {
        if (!runs.isEmpty() && runs.back().first + runs.back().second == r)
            ++runs.back().second;
        else
            runs.append({r, 1});
    }

    if (runs.size() <= maxRemovalRuns) {
        // From the back, so the rows of the runs still to go do not move.
        for (auto it = runs.crbegin(); it != runs.crend(); ++it)
            removeRows(it->first, it->second);
        return;
    }

    beginResetModel();
    QVector<Slot> kept;
    kept.reserve(items_.size() - rows.size());
    auto next = rows.cbegin();
    for (int r = 0; r < items_.size(); ++r) {
        if (next != rows.cend() && *next == r) {
            cache_.remove(items_.at(r).id);
            ++next;
        } else {
            kept.append(std::move(items_[r]));
        }
    }
    items_ = std::move(kept);
    endResetModel();
}

void ThumbnailListModel::setFileName(int row, const QString& fileName) {
    if (row < 0 || row >= items_.size())
        return;
    items_[row].entry.fileName = fileName;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::ToolTipRole, Qt::AccessibleDescriptionRole, FileNameRole});
}

void ThumbnailListModel::setInfoText(int row, const QString& infoText) {
    if (row < 0 || row >= items_.size())
        return;
    items_[row].entry.infoText = infoText;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::AccessibleTextRole, InfoTextRole});
}

void ThumbnailListModel::setCacheLimit(qsizetype bytes) {
    cache_.setMaxCost(std::max<qsizetype>(1, bytes));
}
