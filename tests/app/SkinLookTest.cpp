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
#include <gtest/gtest.h>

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

} // namespace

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
