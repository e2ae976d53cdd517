#pragma once

#include <QImage>
#include <QWidget>

// Where the media layer draws a video: a child of the display it was given, covering the
// destination rectangle, on which the newest frame is drawn scaled to fill it.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* display);

    // Shows picture, frame number frame, answering request.
    void setFrame(const QImage& picture, int frame, quint64 request);

signals:
    // A frame given by setFrame reached the screen (once per frame given).
    void painted(const QImage& picture, int frame, quint64 request);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    int frame_ = -1;
    quint64 request_ = 0;
    bool reported_ = true;
};
