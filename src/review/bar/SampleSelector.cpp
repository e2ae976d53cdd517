/*
 * Paints the closed box from a style option whose text is cleared; the items keep their names.
 */
#include "review/bar/SampleSelector.h"

#include <QStylePainter>

void SampleSelector::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
