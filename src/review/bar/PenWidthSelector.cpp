/*
 * Builds the list from one table that gives each item its name, its sample and its width. The
 * user's choice comes in as an item index and leaves as pixels.
 */
#include "review/bar/PenWidthSelector.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct Width {
    const char* name;
    int pixels;
};
// The order here is the item order. Two names share 1 pixel, so a width does not lead back to one
// item.
constexpr Width widths[PenWidthSelector::WidthCount] = {
    {"1/4 pt", 1},   {"1/2 pt", 1}, {"3/4 pt", 2},    {"1 pt", 3},  {"1 1/2 pt", 4},
    {"2 1/4 pt", 6}, {"3 pt", 8},   {"4 1/2 pt", 12}, {"6 pt", 20},
};

QIcon sample(int pixels) {
    const qreal ratio = 2;
    QPixmap pixmap(QSize(32, 20) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Thick widths are shown at half, so that every sample fits its row.
    const qreal shown = pixels > 8 ? 8 + (pixels - 8) / 2.0 : pixels;
    // Centred on y = 10: for 20 pixels, shown is 14 and the bar runs from 3 to 17.
    p.fillRect(QRectF(2, 10 - shown / 2, 28, shown), Qt::black);
    return QIcon(pixmap);
}

} // namespace

PenWidthSelector::PenWidthSelector(QWidget* parent)
    : SampleSelector(parent) {
    setIconSize(QSize(32, 20));
    for (const Width& w : widths)
        addItem(sample(w.pixels),
                QStringLiteral("%1  (%2 px)").arg(QLatin1String(w.name)).arg(w.pixels));
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this,
            [this](int item) { emit penWidthSelected(pixels(item)); });
}

// A list without a current item has index -1, which gives 1.
int PenWidthSelector::pixels(int item) {
    return item >= 0 && item < WidthCount ? widths[item].pixels : 1;
}
