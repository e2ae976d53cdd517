#include "player/PositionBar.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

class AbsoluteClickStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

PositionBar::PositionBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
    setMouseTracking(true);
    auto* style = new AbsoluteClickStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
}

void PositionBar::mouseMoveEvent(QMouseEvent* event) {
    QSlider::mouseMoveEvent(event);
    emit mouseMoved();
}

void PositionBar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    emit mouseReleased();
}

void PositionBar::paintEvent(QPaintEvent* event) {
    paintedHandle_ = handleRect();
    QSlider::paintEvent(event);
}

// The pages on either side of the handle end at it, so what a new value changes lies between
// the handle's painted place and its new one, across the bar's height. A bar turned upright,
// or not painted yet, repaints whole.
void PositionBar::sliderChange(SliderChange change) {
    if (change != SliderValueChange || orientation() != Qt::Horizontal || paintedHandle_.isNull()) {
        QSlider::sliderChange(change);
        return;
    }
    const QRect handle = handleRect();
    if (handle == paintedHandle_)
        return;
    update(QRect(QPoint(std::min(handle.left(), paintedHandle_.left()), 0),
                 QPoint(std::max(handle.right(), paintedHandle_.right()), height() - 1)));
}

QRect PositionBar::handleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}
