#pragma once

#include <QRect>
#include <QSlider>

// The position bar: a horizontal slider that says when the pointer moves over it, buttons held
// or not, and when a button is released on it. Both come after the slider has taken the event,
// so its value is the one the pointer set. A left click puts the thumb where it lands.
//
// Its value follows a playing video ten times a second, so a new value repaints only the stretch
// between where the handle was painted and where it goes, and nothing while the handle stays on
// its pixels (a video of more than a minute or so moves it less than a pixel a tick).
class PositionBar : public QSlider {
    Q_OBJECT
public:
    explicit PositionBar(QWidget* parent = nullptr);

signals:
    void mouseMoved();
    void mouseReleased();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    QRect handleRect() const;

    QRect paintedHandle_;
};
