#include "platform/thumbs/ThumbnailDelegate.h"

#include "platform/thumbs/ThumbnailListModel.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
// Room between the selection frame and the thumbnail's border.
constexpr int padding = 3;
constexpr int inset = ThumbnailDelegate::selectionFrameWidth + padding;
} // namespace

ThumbnailDelegate::ThumbnailDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {}

void ThumbnailDelegate::setThumbnailSize(QSize size) {
    if (!size.isEmpty())
        thumbnailSize_ = size;
}

QRect ThumbnailDelegate::thumbnailBox(const QRect& cell) const {
    // One pixel of border on each side of the box.
    return QRect(cell.left() + inset + 1, cell.top() + inset + 1, thumbnailSize_.width(),
                 thumbnailSize_.height());
}

QFont ThumbnailDelegate::captionFont(const QFont& listFont) {
    QFont font = listFont;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.85);
    else
        font.setPixelSize(std::max(1, font.pixelSize() * 85 / 100));
    return font;
}

// The caption may use the whole cell but for the selection frame and a pixel beside it.
int ThumbnailDelegate::captionWidth() const {
    return thumbnailSize_.width() + 2 + 2 * inset - 2 * (selectionFrameWidth + 1);
}

QString ThumbnailDelegate::caption(const QString& infoText, const QFont& listFont) const {
    const int width = captionWidth();
    return QFontMetrics(captionFont(listFont)).elidedText(infoText, Qt::ElideRight, width);
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const int textHeight = QFontMetrics(captionFont(option.font)).height();
    return QSize(thumbnailSize_.width() + 2 + 2 * inset,
                 thumbnailSize_.height() + 2 + 2 * inset + padding + textHeight);
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    painter->save();
    const QRect cell = option.rect;
    const QRect box = thumbnailBox(cell);

    const QImage picture = index.data(ThumbnailListModel::ThumbnailRole).value<QImage>();
    QRect shown = box;
    if (!picture.isNull()) {
        const QSize fitted = picture.size().boundedTo(box.size()) == picture.size()
                                 ? picture.size()
                                 : picture.size().scaled(box.size(), Qt::KeepAspectRatio);
        shown = QRect(QPoint(0, 0), fitted);
        shown.moveCenter(box.center());
        painter->setRenderHint(QPainter::SmoothPixmapTransform, fitted != picture.size());
        painter->drawImage(shown, picture);
    }
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(shown.adjusted(-1, -1, 0, 0));

    const QRect textRect(cell.left() + (cell.width() - captionWidth()) / 2,
                         box.bottom() + 2 + padding, captionWidth(),
                         cell.bottom() - inset - box.bottom() - padding - 1);
    painter->setFont(captionFont(option.font));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
                      caption(index.data(Qt::DisplayRole).toString(), option.font));

    if (option.state & QStyle::State_Selected) {
        const int w = selectionFrameWidth;
        const QColor c = selectionFrameColour;
        painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), w), c);
        painter->fillRect(QRect(cell.left(), cell.bottom() - w + 1, cell.width(), w), c);
        painter->fillRect(QRect(cell.left(), cell.top(), w, cell.height()), c);
        painter->fillRect(QRect(cell.right() - w + 1, cell.top(), w, cell.height()), c);
    }
    painter->restore();
}
