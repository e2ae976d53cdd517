/*
 * Fills the list with one item per pen style, each icon painted with the pen that ObjectStyle
 * makes for that style. The item index and the style number are the same, so the signal of a
 * choice is passed on unchanged.
 */
#include "review/bar/PenStyleSelector.h"

#include "review/objects/ObjectStyle.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon sample(int style) {
    const qreal ratio = 2; // drawn for sharp screens, shown at half
    QPixmap pixmap(QSize(40, 12) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    ObjectStyle s;
    s.penStyle = style;
    s.width = 2;
    p.setPen(s.pen());
    p.drawLine(QPointF(2, 6), QPointF(38, 6));
    // The dotted frame surrounds the line at y = 6, from 2.5 to 9.5.
    if (style == ObjectStyle::InsideFrame) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(QRectF(1.5, 2.5, 37, 7));
    }
    return QIcon(pixmap);
}

} // namespace

PenStyleSelector::PenStyleSelector(QWidget* parent)
    : SampleSelector(parent) {
    const char* names[ObjectStyle::StyleCount] = {"Solid",      "Dash",  "Dot",        "DashDot",
                                                  "DashDotDot", "Clear", "InsideFrame"};
    setIconSize(QSize(40, 12));
    for (int i = 0; i < ObjectStyle::StyleCount; ++i)
        addItem(sample(i), QLatin1String(names[i]));
    setCurrentIndex(0);
    // activated comes only from the user's choice, so setCurrentIndex emits no penStyleSelected.
    connect(this, &QComboBox::activated, this, &PenStyleSelector::penStyleSelected);
}
