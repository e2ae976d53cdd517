#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A view of one picture on a plain background. The picture is either the view's own bitmap,
// changed in place by its users, or one that lives elsewhere and that the view only reads
// (setSource); update() repaints it. The picture is shown whole, scaled to the view with its
// aspect kept, so a view sized to the picture shows it pixel for pixel.
class BitmapView : public QWidget {
    Q_OBJECT
public:
    explicit BitmapView(QWidget* parent = nullptr);

    // The view's own picture, shown while no source is set.
    QImage& bitmap() { return bitmap_; }
    const QImage& bitmap() const { return bitmap_; }
    // Frees the own picture; the view shows only its background until the next one.
    void clearBitmap();

    // Shows the picture at source, which must outlive the view or be unset first (nullptr shows
    // the own picture again). Its owner calls update() after changing it.
    void setSource(const QImage* source);
    // The picture on show.
    const QImage& shown() const { return source_ ? *source_ : bitmap_; }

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
    const QImage* source_ = nullptr;
    QColor background_ = Qt::gray;
};
