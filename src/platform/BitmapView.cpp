#include "platform/BitmapView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

BitmapView::BitmapView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void BitmapView::clearBitmap() {
    bitmap_ = QImage();
    update();
}

void BitmapView::setSource(const QImage* source) {
    source_ = source;
    update();
}

void BitmapView::setBackground(const QColor& colour) {
    background_ = colour;
    update();
}

QRect BitmapView::pictureRect() const {
    const QImage& picture = shown();
    if (picture.isNull())
        return {};
    const QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void BitmapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect target = pictureRect();
    if (target.isEmpty()) {
        painter.fillRect(rect(), background_);
        return;
    }
    // Only the margins around the picture are filled, so a frame costs one image draw.
    const QRegion margins = QRegion(rect()) - QRegion(target);
    for (const QRect& r : margins)
        painter.fillRect(r, background_);
    painter.drawImage(target, shown());
}

void BitmapView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

void BitmapView::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        emit keyReleased(event->key());
    QWidget::keyReleaseEvent(event);
}
