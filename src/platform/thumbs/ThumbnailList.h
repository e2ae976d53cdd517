#pragma once

#include "platform/thumbs/ThumbnailEntry.h"

#include <QColor>
#include <QItemSelection>
#include <QListView>

class ThumbnailDelegate;
class ThumbnailListModel;

// A scrolling grid of thumbnails, each with its file name and info text, kept in the order they
// were appended. It holds thumbnails only, never the full pictures. One entry or none is
// selected, except while multi-selection is switched on. Entries are addressed by their
// position in the list, from 0; -1 means none.
class ThumbnailList : public QListView {
    Q_OBJECT
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    Q_PROPERTY(int imageCount READ imageCount)
    Q_PROPERTY(int selectedItem READ selectedItem WRITE setSelectedItem NOTIFY selectedItemChanged)
public:
    explicit ThumbnailList(QWidget* parent = nullptr);

    // Appends an entry whose thumbnail is made from the picture (a null picture gives an entry
    // with an empty thumbnail). Returns its position.
    int appendImage(const QImage& picture, const QString& fileName, const QString& infoText);
    int appendEntry(const ThumbnailEntry& entry);

    int imageCount() const;
    QString imageFileName(int index) const;
    void setImageFileName(int index, const QString& fileName);
    QString imageInfoText(int index) const;
    void setImageInfoText(int index, const QString& infoText);
    // The decoded thumbnail (null when the entry has none).
    QImage thumbnail(int index) const;

    // The whole list, for storing, and replacing it (the selection is cleared).
    QList<ThumbnailEntry> entries() const;
    void setEntries(const QList<ThumbnailEntry>& entries);

    // The entry under a point of the viewport (where mouse events land), or -1.
    int imageAtPos(const QPoint& viewportPos) const;

    // The selected entry (the first one while several are selected), or -1.
    int selectedItem() const;
    // Makes index the only selected entry; -1 or a position out of range clears the selection.
    void setSelectedItem(int index);
    void deselectAll();
    bool isImageSelected(int index) const;
    QList<int> selectedImages() const;
    void ensureImageVisible(int index);

    void deleteImage(int index);
    void clear();

    // Multi-selection: while on, selectImage adds to the selection; switching it off keeps only
    // the first selected entry. Selections between begin and end are applied as one change.
    void setEnableMultiSelect(bool enabled);
    bool multiSelectEnabled() const;
    void beginSelectImages();
    void selectImage(int index);
    void endSelectImages();
    // Removes every selected entry in one step.
    void deleteSelectedImages();

    QColor background() const { return background_; }
    void setBackground(const QColor& colour);
    QSize thumbnailSize() const;
    void setThumbnailSize(QSize size);
    // Bytes of decoded thumbnails kept for repainting.
    void setThumbnailCacheLimit(qsizetype bytes);

    ThumbnailListModel* thumbnailModel() const { return model_; }

signals:
    // On every pointer movement over the list, with the entry under it or -1.
    void hovered(int index);
    // When the entry under the pointer changes; -1 also when the pointer leaves the list.
    void hoveredEntryChanged(int index);
    // The pointer left the list.
    void mouseLeft();
    // A mouse button went down; buttons holds every button pressed at that moment.
    void mouseDown(int index, Qt::MouseButtons buttons, const QPoint& viewportPos);
    // A double click anywhere on the list, on an entry or not.
    void doubleClickedAt(int index);
    // The context menu was asked for (right click or the menu key) with the entry under it.
    void contextMenuRequestedAt(int index, const QPoint& globalPos);
    void selectedItemChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool validIndex(int index) const { return index >= 0 && index < imageCount(); }
    void noteHover(int index);
    void watchSelection();

    ThumbnailListModel* model_;
    ThumbnailDelegate* delegate_;
    QColor background_; // invalid: the palette or the style sheet paints it
    int hoveredIndex_ = -1;
    int batchDepth_ = 0;
    QList<int> pending_; // rows selected between begin and end
    int lastSelected_ = -1;
};
