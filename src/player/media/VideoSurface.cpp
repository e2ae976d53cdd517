#include "player/media/VideoSurface.h"

#include <QPainter>

VideoSurface::VideoSurface(QWidget* display)
    : QWidget(display) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VideoSurface::setFrame(const QImage& picture, const QImage& drawn, int frame,
                            quint64 request) {
    picture_ = picture;
    drawn_ = drawn;
    frame_ = frame;
    request_ = request;
    reported_ = false;
    emit aboutToDraw();
    // Drawn now rather than on a later pass of the event loop: a frame is on screen as soon
    // as it is here.
    repaint();
}

QSize VideoSurface::pixelSize() const {
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void VideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Scaled without smoothing when there is no copy at this size yet (just after a resize),
    // from the whole picture when the frame came with one.
    const QImage& shown = drawn_.size() == pixelSize() || picture_.isNull() ? drawn_ : picture_;
    if (shown.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), shown);
    if (!reported_) {
        reported_ = true;
        emit painted(shown, frame_, request_);
    }
}
