#pragma once

#include <QColor>
#include <QSize>
#include <QStyledItemDelegate>

// Paints one cell of a thumbnail list: the thumbnail centred in its box with a black border,
// the info text under it, and a red frame 3 pixels wide around the whole cell when selected.
class ThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int selectionFrameWidth = 3;
    static constexpr QColor selectionFrameColour = QColor(255, 0, 0);

    explicit ThumbnailDelegate(QObject* parent = nullptr);

    QSize thumbnailSize() const { return thumbnailSize_; }
    void setThumbnailSize(QSize size);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the thumbnail box lies inside a cell.
    QRect thumbnailBox(const QRect& cell) const;
    // The info text as a cell shows it in a list of that font: in a smaller type, and cut at its
    // end when still too long, since photo and video names begin with their date and time.
    QString caption(const QString& infoText, const QFont& listFont) const;
    static QFont captionFont(const QFont& listFont);

private:
    int captionWidth() const;

    QSize thumbnailSize_{120, 90};
};
