#pragma once

#include <QSlider>

// The position bar: a horizontal slider that says when the pointer moves over it, buttons held
// or not, and when a button is released on it. Both come after the slider has taken the event,
// so its value is the one the pointer set. A left click puts the thumb where it lands.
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
};
