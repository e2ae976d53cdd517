#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A view of one picture on a plain background. The picture is owned by the view and changed in
// place by its users; update() repaints it. The picture is shown whole, scaled to the view with
// its aspect kept, so a view sized to the picture shows it pixel for pixel.
class BitmapView : public QWidget {
    Q_OBJECT
public:
    explicit BitmapView(QWidget* parent = nullptr);

    QImage& bitmap() { return bitmap_; }
    const QImage& bitmap() const { return bitmap_; }
    // Frees the picture; the view shows only its background until the next one.
    void clearBitmap();

    QColor background() const { return background_; }
    void setBackground(const QColor& colour);

    // Where the picture lands inside the view.
    QRect pictureRect() const;

signals:
    void doubleClicked();
    void keyReleased(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QImage bitmap_;
    QColor background_ = Qt::gray;
};
