#include "player/PositionBar.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QString skin(int n) {
    QFile sheet(QStringLiteral(TAVORIN_SKINS "/skin%1.qss").arg(n));
    return sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
}

// The pixels where two pictures of one size differ by more than a few levels. Qt fills a gradient
// within a clip by another path than without one, which can put a pixel of a style sheet's page
// up to 7 levels off.
int pixelsApart(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int apart = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            apart += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                               std::abs(qBlue(p) - qBlue(q))}) > 12;
        }
    return apart;
}

} // namespace

// The bar repaints only where a new value changes it, so what the window shows after each value
// must be what a whole repaint of the window paints: moves of less than a pixel, of a few
// pixels, jumps both ways and the two ends, in every skin.
TEST(PositionBar, ShowsWhatAWholeRepaintPaintsAfterEveryValue) {
    const int values[] = {0, 3, 6, 50, 120, 121, 400, 410, 3999, 4000, 1200, 1190, 0, 2000};
    const QString sheets[] = {QString(), skin(1), skin(2), skin(3)};
    ASSERT_FALSE(sheets[1].isEmpty());
    const QString before = qApp->styleSheet();
    for (const QString& sheet : sheets) {
        qApp->setStyleSheet(sheet);
        QDialog window;
        window.resize(597, 40);
        auto* bar = new PositionBar(&window);
        bar->setGeometry(4, 10, 589, 20);
        bar->setRange(0, 4000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const int value : values) {
            bar->setValue(value);
            QApplication::processEvents();
            const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
            ASSERT_EQ(shown.size(), window.size());
            EXPECT_EQ(pixelsApart(shown, window.grab().toImage()), 0)
                << "value " << value << ", sheet " << sheet.left(40).toStdString();
        }
    }
    qApp->setStyleSheet(before);
}
