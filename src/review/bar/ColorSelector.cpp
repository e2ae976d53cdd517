/*
 * A tool button that shows the current colour and opens a menu with a palette, a button for black
 * and one for the full colour dialog. All three ways of choosing end in choose(), which closes the
 * menu, updates the button and emits colorSelected. setColour() changes the button without a
 * signal.
 */
#include "review/bar/ColorSelector.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Listed row by row, eight cells to a row of the menu; the position in the table is also the
// number in the cell's object name.
constexpr QRgb cells[ColorSelector::CellCount] = {
    qRgb(0, 0, 0),       qRgb(153, 51, 0),    qRgb(51, 51, 0),     qRgb(0, 51, 0),
    qRgb(0, 51, 102),    qRgb(0, 0, 128),     qRgb(51, 51, 53),    qRgb(51, 51, 51),
    qRgb(128, 0, 0),     qRgb(255, 102, 0),   qRgb(128, 128, 0),   qRgb(0, 128, 0),
    qRgb(0, 128, 128),   qRgb(0, 0, 255),     qRgb(102, 102, 153), qRgb(128, 128, 128),
    qRgb(255, 0, 0),     qRgb(255, 153, 0),   qRgb(153, 204, 0),   qRgb(51, 153, 102),
    qRgb(51, 204, 204),  qRgb(51, 102, 255),  qRgb(128, 0, 128),   qRgb(153, 153, 153),
    qRgb(255, 0, 255),   qRgb(255, 204, 0),   qRgb(255, 255, 0),   qRgb(0, 255, 0),
    qRgb(0, 255, 255),   qRgb(0, 204, 255),   qRgb(153, 51, 102),  qRgb(192, 192, 192),
    qRgb(255, 153, 204), qRgb(255, 204, 153), qRgb(255, 255, 153), qRgb(204, 255, 204),
    qRgb(204, 255, 255), qRgb(153, 204, 255), qRgb(204, 153, 255), qRgb(255, 255, 255),
};

// Drawn at twice the size for sharp display at 2×: a 14 × 14 swatch has 28 × 28 pixels but is
// painted in 14 × 14 coordinates. The half-unit inset puts the middle of the outline inside the
// edge, so none of it is cut off.
QIcon swatch(const QColor& colour, QSize size) {
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(colour);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return QIcon(pixmap);
}

} // namespace

// An index outside the table gives the first cell, black.
QColor ColorSelector::cell(int i) {
    return QColor(cells[i >= 0 && i < CellCount ? i : 0]);
}

ColorSelector::ColorSelector(QWidget* parent)
    : QToolButton(parent) {
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    auto* panel = new QWidget(menu);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    auto* automatic = new QPushButton(QStringLiteral("Automatic"), panel);
    automatic->setObjectName(QStringLiteral("Automatic"));
    automatic->setFlat(true);
    column->addWidget(automatic);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < CellCount; ++i) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QStringLiteral("Cell%1").arg(i));
        b->setAutoRaise(true);
        b->setIcon(swatch(cell(i), QSize(14, 14)));
        b->setIconSize(QSize(14, 14));
        b->setToolTip(cell(i).name());
        // Cell 13, the pure blue, lands in row 1, column 5, both counted from 0.
        grid->addWidget(b, i / 8, i % 8);
        connect(b, &QToolButton::clicked, this, [this, i] { choose(cell(i)); });
    }
    column->addLayout(grid);
    auto* more = new QPushButton(QStringLiteral("More Colors..."), panel);
    more->setObjectName(QStringLiteral("MoreColors"));
    more->setFlat(true);
    column->addWidget(more);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(panel);
    menu->addAction(action);
    setMenu(menu);
    connect(automatic, &QPushButton::clicked, this, [this] { choose(Qt::black); });
    connect(more, &QPushButton::clicked, this, &ColorSelector::chooseMore);
    // Gives the button its first icon; nothing is emitted.
    setColour(colour_);
}

void ColorSelector::setColour(const QColor& colour) {
    colour_ = colour;
    setIcon(swatch(colour, QSize(20, 14)));
}

// Buttons inside a widget action do not close the menu themselves, so it is hidden here. The
// colour is stored before the signal, so a receiver that asks the button for it gets the new one.
void ColorSelector::choose(const QColor& colour) {
    menu()->hide();
    setColour(colour);
    emit colorSelected(colour);
}

// The menu goes away before the modal dialog opens. Cancelling returns an invalid colour, which
// leaves the old one in place and emits nothing.
void ColorSelector::chooseMore() {
    menu()->hide();
    const QColor chosen = QColorDialog::getColor(colour_, window());
    if (chosen.isValid())
        choose(chosen);
}
