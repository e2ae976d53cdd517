#include "app/TDataM.h"
#include "app/TwndMain.h"
#include "i18n/MainWindowTexts.h"
#include "platform/AppFolders.h"
#include "support/Contrast.h"
#include "support/TempDataHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The main window as a user sees it, in the staged program folder with its language files.
struct LookFixture : ::testing::Test {
    TempDataHome home;
    TDataM skins;
    void SetUp() override {
        DataM = &skins;
        AppFolders::overrideProgramFolder(qEnvironmentVariable("TAVORIN_STAGE_DIR"));
    }
    void TearDown() override {
        AppFolders::overrideProgramFolder({});
        DataM = nullptr;
        qApp->setStyleSheet({});
    }
    void startWith(const char* language, int skin) {
        QDir().mkpath(home.appDataFolder());
        QFile f(home.appDataFolder() + "settings.ini");
        f.open(QIODevice::WriteOnly);
        f.write(QString("[system]\nLanguage=%1\nSkin=%2\n").arg(language).arg(skin).toUtf8());
    }
};

// Where a tab's caption goes inside the tab, as the skin's style lays it out.
struct TabBarPeek : QTabBar {
    static QRect captionRect(const QTabBar* bar, int index) {
        QStyleOptionTab option;
        (bar->*&TabBarPeek::initStyleOption)(&option, index);
        return bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
    }
};

// How well a glyph stands out from the tool bar: at each pixel of its outline, the best contrast
// of the glyph next to it against the tool bar behind it; the median over the outline. The
// pictures are the tool bar drawn with its glyphs and drawn with blank ones of the same size.
double outlineContrast(const QImage& with, const QImage& without, const QRect& button) {
    const auto differs = [&](int x, int y) {
        const QColor a = with.pixelColor(x, y);
        const QColor b = without.pixelColor(x, y);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) >
               40;
    };
    std::vector<double> outline;
    for (int y = button.top() + 1; y < button.bottom(); ++y)
        for (int x = button.left() + 1; x < button.right(); ++x) {
            if (!differs(x, y))
                continue;
            if (differs(x - 1, y) && differs(x + 1, y) && differs(x, y - 1) && differs(x, y + 1))
                continue; // inside the glyph
            double best = 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (differs(x + dx, y + dy))
                        best = std::max(best, Contrast::ratio(with.pixelColor(x + dx, y + dy),
                                                              without.pixelColor(x + dx, y + dy)));
            outline.push_back(best);
        }
    if (outline.empty())
        return 0;
    std::nth_element(outline.begin(), outline.begin() + outline.size() / 2, outline.end());
    return outline[outline.size() / 2];
}

} // namespace

TEST_F(LookFixture, EveryToolBarGlyphStandsOutInEverySkin) {
    for (int skin = 1; skin <= 3; ++skin) {
        startWith("English", skin);
        TwndMain w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents(); // the glyphs take the skin's ink
        QToolBar* bar = w.ui().Toolbar;
        const QImage with = bar->grab().toImage();
        QToolButton* const buttons[] = {w.ui().PhotoButton, w.ui().VideoButton, w.ui().TimerButton,
                                        w.ui().FullscreenButton};
        std::vector<QIcon> glyphs;
        QPixmap blank(bar->iconSize());
        blank.fill(Qt::transparent);
        for (QToolButton* button : buttons) {
            glyphs.push_back(button->icon());
            button->setIcon(QIcon(blank));
        }
        const QImage without = bar->grab().toImage();
        for (size_t i = 0; i < std::size(buttons); ++i) {
            const QRect area(buttons[i]->mapTo(bar, QPoint(0, 0)), buttons[i]->size());
            EXPECT_GE(outlineContrast(with, without, area), 3.0)
                << "skin " << skin << ", " << qPrintable(buttons[i]->objectName());
            buttons[i]->setIcon(glyphs[i]);
        }
    }
}

TEST_F(LookFixture, BothListTabsFitThePanelInEveryLanguageAndSkin) {
    for (const MainWindowTexts::Language& language : MainWindowTexts::languages()) {
        for (int skin = 1; skin <= 3; ++skin) {
            startWith(language.name, skin);
            TwndMain w;
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            const QString what = QString("%1, skin %2").arg(language.name).arg(skin);
            QTabBar* bar = w.ui().PageControl1->tabBar();
            const QWidget* panel = w.ui().spSkinPanel1;
            ASSERT_EQ(panel->width(), 142);
            ASSERT_EQ(bar->count(), 2);
            const QRect onPanel(bar->mapTo(panel, QPoint(0, 0)), bar->size());
            for (int i = 0; i < 2; ++i) {
                const QRect tab = bar->tabRect(i).translated(onPanel.topLeft());
                EXPECT_GE(tab.left(), 0) << qPrintable(what);
                EXPECT_LT(tab.right(), panel->width()) << qPrintable(what);
                const QSize caption =
                    bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(i));
                EXPECT_GE(TabBarPeek::captionRect(bar, i).width(), caption.width())
                    << qPrintable(what) << ": " << qPrintable(bar->tabText(i));
            }
            for (QToolButton* arrow : bar->findChildren<QToolButton*>())
                EXPECT_FALSE(arrow->isVisible()) << qPrintable(what);
        }
    }
}
