#pragma once

#include <QGraphicsView>

class ReviewScene;
class Tool;

// The zoomable view of the picture and its objects. The zoom is a percentage (100: one picture
// pixel to one screen pixel); the view's transform is that scale and nothing else. Zooming by a
// button keeps the point at the centre of the visible area in place, Ctrl + wheel zooms about
// the pointer. The middle button pans, and so does the left one while no tool takes it.
class ReviewView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double ZoomInFactor = 1.2;
    static constexpr double ZoomOutFactor = 0.75;

    explicit ReviewView(ReviewScene* scene, QWidget* parent = nullptr);

    double zoom() const { return zoom_; }
    // Sets the zoom, keeping the centre of the visible area in place.
    void setZoom(double percent);
    void zoomIn();
    void zoomOut();
    // The largest zoom at which the whole picture fits in the view, enlarging or reducing.
    void fit();
    double fitZoom() const;
    // 100 %.
    void effectiveSize();

    // The scene point at the centre of the visible area.
    QPointF visibleCentre() const;

    // Whether dragging with the left button pans (true while no tool is chosen).
    void setLeftButtonPans(bool pans);
    // The tool the left button draws with (null: none, the left button pans). Not owned.
    void setTool(Tool* tool);
    Tool* tool() const { return tool_; }

    // The range the zoom is kept in, so that the view's arithmetic stays finite: at least
    // MinimumZoom, and at most the zoom at which the picture's longer side spans
    // MaximumSpan screen pixels.
    static constexpr double MinimumZoom = 0.001;
    static constexpr double MaximumSpan = 1 << 24;
    double maximumZoom() const;

signals:
    void zoomChanged(double percent);
    void keyReleased(int key);
    // The right button was clicked while nothing is being drawn.
    void contextMenuAsked(const QPoint& globalPos);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Where in the picture the event's pointer is, to a fraction of a pixel.
    QPointF scenePoint(const QMouseEvent* event) const;
    // Whether the event lands on text being typed, which takes the mouse itself.
    bool onTypedText(const QMouseEvent* event) const;
    // Sets the zoom keeping the scene point under viewport position anchor where it is.
    void zoomAbout(double percent, QPointF anchor);
    void showPanCursor();

    ReviewScene* scene_;
    double zoom_ = 100;
    int wheelAngle_ = 0; // eighths of a degree not yet turned into steps
    bool leftButtonPans_ = true;
    Tool* tool_ = nullptr;
    bool toolPressed_ = false;
    bool panning_ = false;
    QPoint panFrom_;
};
