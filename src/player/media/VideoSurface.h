#pragma once

#include <QImage>
#include <QWidget>

// Where the media layer draws a video: a child of the display it was given, covering the
// destination rectangle, on which the newest frame is drawn scaled to fill it: from the copy
// the media thread made at this size when it has one, else scaled here (from the whole picture,
// unless the frame came only as a copy at another size).
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* display);

    // Shows picture, frame number frame, answering request; drawn is picture at pixelSize(),
    // or null. Picture may be null when drawn is not.
    void setFrame(const QImage& picture, const QImage& drawn, int frame, quint64 request);
    // The size of the surface in the screen's pixels.
    QSize pixelSize() const;

signals:
    // A frame given by setFrame is about to be drawn: a widget of the same window changed now
    // is painted in the same pass.
    void aboutToDraw();
    // A frame given by setFrame reached the screen (once per frame given), drawn from picture
    // (scaled when it is not at the surface's size).
    void painted(const QImage& picture, int frame, quint64 request);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage drawn_;
    int frame_ = -1;
    quint64 request_ = 0;
    bool reported_ = true;
};
