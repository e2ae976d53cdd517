#include "platform/thumbs/ThumbnailList.h"

#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailDelegate.h"
#include "platform/thumbs/ThumbnailListModel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

ThumbnailList::ThumbnailList(QWidget* parent)
    : QListView(parent)
    , model_(new ThumbnailListModel(this))
    , delegate_(new ThumbnailDelegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Every cell has the same size, so the view lays out ten thousand entries without asking
    // each one for its size (and without decoding any thumbnail).
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setSpacing(2);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionRectVisible(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    watchSelection();
}

void ThumbnailList::watchSelection() {
    const auto check = [this] {
        const int now = selectedItem();
        if (now != lastSelected_) {
            lastSelected_ = now;
            emit selectedItemChanged(now);
        }
    };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, check);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, check);
    connect(model_, &QAbstractItemModel::modelReset, this, check);
}

int ThumbnailList::appendImage(const QImage& picture, const QString& fileName,
                               const QString& infoText) {
    const QImage small = ThumbnailCodec::scaledToFit(picture, thumbnailSize());
    const ThumbnailEntry entry{ThumbnailCodec::encode(small), fileName, infoText};
    return model_->append(entry, entry.thumbnail.isEmpty() ? QImage() : small);
}

int ThumbnailList::appendEntry(const ThumbnailEntry& entry) {
    return model_->append(entry);
}

int ThumbnailList::imageCount() const {
    return model_->rowCount();
}

QString ThumbnailList::imageFileName(int index) const {
    return validIndex(index) ? model_->entry(index).fileName : QString();
}

void ThumbnailList::setImageFileName(int index, const QString& fileName) {
    model_->setFileName(index, fileName);
}

QString ThumbnailList::imageInfoText(int index) const {
    return validIndex(index) ? model_->entry(index).infoText : QString();
}

void ThumbnailList::setImageInfoText(int index, const QString& infoText) {
    model_->setInfoText(index, infoText);
}

QImage ThumbnailList::thumbnail(int index) const {
    return model_->thumbnail(index);
}

QList<ThumbnailEntry> ThumbnailList::entries() const {
    return model_->entries();
}

void ThumbnailList::setEntries(const QList<ThumbnailEntry>& entries) {
    pending_.clear();
    model_->setEntries(entries);
}

int ThumbnailList::imageAtPos(const QPoint& viewportPos) const {
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

int ThumbnailList::selectedItem() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    int first = -1;
    for (const QModelIndex& i : rows)
        if (first < 0 || i.row() < first)
            first = i.row();
    return first;
}

void ThumbnailList::setSelectedItem(int index) {
    if (!validIndex(index)) {
        deselectAll();
        return;
    }
    // Not made the current index: that would scroll the view each time hovering selects a
    // half-visible entry.
    selectionModel()->select(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

void ThumbnailList::deselectAll() {
    pending_.clear();
    selectionModel()->clearSelection();
}

bool ThumbnailList::isImageSelected(int index) const {
    return validIndex(index) && selectionModel()->isSelected(model_->index(index));
}

QList<int> ThumbnailList::selectedImages() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ThumbnailList::ensureImageVisible(int index) {
    if (validIndex(index))
        scrollTo(model_->index(index), QAbstractItemView::EnsureVisible);
}

void ThumbnailList::deleteImage(int index) {
    if (validIndex(index))
        model_->removeRows(index, 1);
}

void ThumbnailList::clear() {
    pending_.clear();
    hoveredIndex_ = -1;
    model_->clear();
}

void ThumbnailList::setEnableMultiSelect(bool enabled) {
    if (enabled == multiSelectEnabled())
        return;
    if (enabled) {
        setSelectionMode(QAbstractItemView::MultiSelection);
        return;
    }
    const int keep = selectedItem();
    setSelectionMode(QAbstractItemView::SingleSelection);
    if (selectionModel()->selectedIndexes().size() > 1)
        setSelectedItem(keep);
}

bool ThumbnailList::multiSelectEnabled() const {
    return selectionMode() == QAbstractItemView::MultiSelection;
}

void ThumbnailList::beginSelectImages() {
    ++batchDepth_;
}

void ThumbnailList::selectImage(int index) {
    if (!validIndex(index))
        return;
    if (!multiSelectEnabled()) {
        setSelectedItem(index);
        return;
    }
    if (batchDepth_ > 0)
        pending_.append(index);
    else
        selectionModel()->select(model_->index(index), QItemSelectionModel::Select);
}

void ThumbnailList::endSelectImages() {
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    if (pending_.isEmpty())
        return;
    // One range per run of neighbouring rows, built in order: merging the rows one by one
    // would compare each with every range before it.
    std::sort(pending_.begin(), pending_.end());
    QItemSelection selection;
    for (qsizetype i = 0; i < pending_.size();) {
        qsizetype j = i;
        while (j + 1 < pending_.size() && pending_[j + 1] <= pending_[j] + 1)
            ++j;
        if (validIndex(pending_[i]) && validIndex(pending_[j]))
            selection.append(
                QItemSelectionRange(model_->index(pending_[i]), model_->index(pending_[j])));
        i = j + 1;
    }
    pending_.clear();
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

void ThumbnailList::deleteSelectedImages() {
    QList<int> rows = selectedImages();
    selectionModel()->clearSelection();
    model_->removeRowSet(std::move(rows));
}

void ThumbnailList::setBackground(const QColor& colour) {
    background_ = colour;
    viewport()->update();
}

QSize ThumbnailList::thumbnailSize() const {
    return delegate_->thumbnailSize();
}

void ThumbnailList::setThumbnailSize(QSize size) {
    delegate_->setThumbnailSize(size);
    // The cell size is cached by the uniform-size layout; a relayout picks up the new one.
    scheduleDelayedItemsLayout();
}

void ThumbnailList::setThumbnailCacheLimit(qsizetype bytes) {
    model_->setCacheLimit(bytes);
}

void ThumbnailList::paintEvent(QPaintEvent* event) {
    if (background_.isValid()) {
        // Painted here rather than through the palette so a skin's style sheet cannot change it.
        QPainter painter(viewport());
        painter.fillRect(event->rect(), background_);
    }
    QListView::paintEvent(event);
}

void ThumbnailList::noteHover(int index) {
    if (index == hoveredIndex_)
        return;
    hoveredIndex_ = index;
    emit hoveredEntryChanged(index);
}

void ThumbnailList::mouseMoveEvent(QMouseEvent* event) {
    const int index = imageAtPos(event->position().toPoint());
    noteHover(index);
    emit hovered(index);
    QListView::mouseMoveEvent(event);
}

void ThumbnailList::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseDown(imageAtPos(pos), event->buttons(), pos);
    QListView::mousePressEvent(event);
}

void ThumbnailList::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = imageAtPos(event->position().toPoint());
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClickedAt(index);
}

void ThumbnailList::leaveEvent(QEvent* event) {
    noteHover(-1);
    emit mouseLeft();
    QListView::leaveEvent(event);
}

void ThumbnailList::contextMenuEvent(QContextMenuEvent* event) {
    const int index =
        event->reason() == QContextMenuEvent::Mouse ? imageAtPos(event->pos()) : selectedItem();
    emit contextMenuRequestedAt(index, event->globalPos());
    event->accept();
}
