/*
 * Turns zoom requests and mouse input into a scale transform and scroll bar positions, and hands
 * left-button strokes to the current tool. Zoom changes by button, by wheel and to fit all end in
 * zoomAbout, which clamps the percentage, tells the scene the new scale and scrolls to hold one
 * point still. A press the tool takes sets toolPressed_, one that pans sets panning_, and the move
 * and release handlers go by these two flags. Mouse events that neither claims go on to
 * QGraphicsView.
 */
#include "review/view/ReviewView.h"

#include "review/tools/Tool.h"
#include "review/view/ReviewScene.h"

#include <QContextMenuEvent>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

ReviewView::ReviewView(ReviewScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
    , scene_(scene) {
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setBackgroundBrush(ReviewScene::Backdrop);
    // zoomAbout scrolls to its own anchor after setTransform; an anchor kept by Qt as well would
    // scroll the view a second time.
    setTransformationAnchor(NoAnchor);
    setResizeAnchor(AnchorViewCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setFocusPolicy(Qt::StrongFocus);
    showPanCursor();
}

double ReviewView::maximumZoom() const {
    const QSizeF size = scene_->pictureRect().size();
    const double side = std::max({size.width(), size.height(), 1.0});
    // A side of 4096 pixels gives 2^24 / 4096 * 100 = 409600 %. The 1.0 above keeps an empty
    // picture from dividing by zero, and the limit never falls below 100 %.
    return std::max(100.0, MaximumSpan / side * 100);
}

QPointF ReviewView::visibleCentre() const {
    const QPointF middle(viewport()->width() / 2.0, viewport()->height() / 2.0);
    return viewportTransform().inverted().map(middle);
}

void ReviewView::zoomAbout(double percent, QPointF anchor) {
    percent = std::clamp(percent, MinimumZoom, maximumZoom());
    // Taken while the old transform still holds; after setTransform the anchor would map to
    // another scene point.
    const QPointF fixed = viewportTransform().inverted().map(anchor);
    zoom_ = percent;
    setTransform(QTransform::fromScale(percent / 100, percent / 100));
    scene_->setViewScale(percent / 100);
    // Scroll so that the fixed scene point lands under the anchor again.
    const QPointF now = viewportTransform().map(fixed);
    // If the fixed point now lies at x = 340 and the anchor is at 300, the bar moves on by 40 and
    // the content 40 to the left. Bars hold whole pixels within their range, so the point can stay
    // slightly off, or further off near an edge.
    const QPointF shift = now - anchor;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(shift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(shift.y()));
    emit zoomChanged(zoom_);
}

void ReviewView::setZoom(double percent) {
    zoomAbout(percent, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void ReviewView::zoomIn() {
    setZoom(zoom_ * ZoomInFactor);
}

void ReviewView::zoomOut() {
    // Not the inverse of zoomIn: 100 % goes to 120 % and then to 90 %.
    setZoom(zoom_ * ZoomOutFactor);
}

double ReviewView::fitZoom() const {
    const QSizeF picture = scene_->pictureRect().size();
    if (picture.isEmpty())
        return zoom_;
    // fitInView would leave a margin; the room without scroll bars is what the picture may fill.
    const QSize room = maximumViewportSize();
    // The tighter side decides: a 1000 x 500 picture in 800 x 600 gives min(0.8, 1.2) * 100 = 80
    // %.
    return std::min(room.width() / picture.width(), room.height() / picture.height()) * 100;
}

void ReviewView::fit() {
    setZoom(fitZoom());
}

void ReviewView::effectiveSize() {
    setZoom(100);
}

void ReviewView::setLeftButtonPans(bool pans) {
    leftButtonPans_ = pans;
    showPanCursor();
}

void ReviewView::setTool(Tool* tool) {
    tool_ = tool;
    // Clearing this with every change of tool means a set toolPressed_ implies a tool, which
    // mouseReleaseEvent relies on when it calls release.
    toolPressed_ = false;
    setLeftButtonPans(!tool);
    // Without tracking, moves arrive only while a button is held, and the tool could not follow a
    // hovering pointer.
    viewport()->setMouseTracking(true);
}

QPointF ReviewView::scenePoint(const QMouseEvent* event) const {
    return viewportTransform().inverted().map(event->position());
}

bool ReviewView::onTypedText(const QMouseEvent* event) const {
    const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(itemAt(event->position().toPoint()));
    return text && (text->textInteractionFlags() & Qt::TextEditable);
}

void ReviewView::contextMenuEvent(QContextMenuEvent* event) {
    if (tool_ && tool_->drawing())
        return;
    emit contextMenuAsked(event->globalPos());
    event->accept();
}

void ReviewView::showPanCursor() {
    if (panning_)
        viewport()->setCursor(Qt::ClosedHandCursor);
    else if (leftButtonPans_)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
}

void ReviewView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One step per notch (120); a fine-grained wheel gathers its turns into notches.
    wheelAngle_ += event->angleDelta().y();
    // Turns of 50, 50 and 50 make 150: one step, with 30 kept for the next event.
    while (wheelAngle_ >= 120) {
        zoomAbout(zoom_ * ZoomInFactor, event->position());
        wheelAngle_ -= 120;
    }
    while (wheelAngle_ <= -120) {
        zoomAbout(zoom_ * ZoomOutFactor, event->position());
        wheelAngle_ += 120;
    }
    event->accept();
}

void ReviewView::mousePressEvent(QMouseEvent* event) {
    if (tool_ && event->button() == Qt::LeftButton && !panning_ && !onTypedText(event)) {
        toolPressed_ = true;
        tool_->press(scenePoint(event));
        event->accept();
        return;
    }
    const bool pans = event->button() == Qt::MiddleButton ||
                      (event->button() == Qt::LeftButton && leftButtonPans_);
    if (!pans || panning_) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    panning_ = true;
    panFrom_ = event->position().toPoint();
    showPanCursor();
    event->accept();
}

void ReviewView::mouseMoveEvent(QMouseEvent* event) {
    if (tool_ && !panning_) {
        // Hover moves reach the tool too, with false, and then go on to the base class.
        tool_->move(scenePoint(event), toolPressed_);
        if (toolPressed_) {
            event->accept();
            return;
        }
    }
    if (!panning_) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - panFrom_;
    // Each move scrolls by the distance since the last one, so the start point moves along.
    panFrom_ = at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
    event->accept();
}

void ReviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (toolPressed_ && event->button() == Qt::LeftButton) {
        toolPressed_ = false;
        tool_->release(scenePoint(event));
        event->accept();
        return;
    }
    if (!panning_) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    if (!(event->buttons() & (Qt::MiddleButton | Qt::LeftButton))) {
        panning_ = false;
        showPanCursor();
    }
    event->accept();
}

void ReviewView::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its release events; only the real one is announced.
    if (!event->isAutoRepeat())
        emit keyReleased(event->key());
    QGraphicsView::keyReleaseEvent(event);
}
