#include "player/media/VideoSurface.h"

#include <QPainter>

VideoSurface::VideoSurface(QWidget* display)
    : QWidget(display) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VideoSurface::setFrame(const QImage& picture, int frame, quint64 request) {
    picture_ = picture;
    frame_ = frame;
    request_ = request;
    reported_ = false;
    // Drawn now rather than on a later pass of the event loop: a frame is on screen as soon
    // as it is here.
    repaint();
}

void VideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Scaled without smoothing: a large picture costs a fraction of its conversion per frame.
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture_);
    if (!reported_) {
        reported_ = true;
        emit painted(picture_, frame_, request_);
    }
}
