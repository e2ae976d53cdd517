/*
 * Checks that the skin number in settings.ini decides the style sheet of the whole application,
 * and that the skin commands change it while the window runs. The fixture hands its own store to
 * the global DataM before a test builds a window, so afterwards the store, the window's values and
 * qApp's style sheet can be compared. DataM and the style sheet belong to the process, so TearDown
 * resets both.
 */
#include "app/TDataM.h"

#include "app/TwndMain.h"
#include "platform/AppFolders.h"
#include "support/TempDataHome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct SkinFixture : ::testing::Test {
    TempDataHome home;
    TDataM store;
    void SetUp() override { DataM = &store; }
    void TearDown() override {
        DataM = nullptr;
        qApp->setStyleSheet({});
    }
    // Must run before the window is built, which reads the file in its constructor. WriteOnly
    // truncates, so nothing of the previous case remains.
    void startWithSkin(int n) {
        QDir().mkpath(home.appDataFolder());
        QFile f(home.appDataFolder() + "settings.ini");
        f.open(QIODevice::WriteOnly);
        f.write("[system]\nSkin=" + QByteArray::number(n) + "\n");
    }
    QByteArray settings() {
        QFile f(home.appDataFolder() + "settings.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

TEST_F(SkinFixture, ThreeDistinctSkinsAndSkinOneFirst) {
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(store.storedSkin(n).isEmpty()) << n;
    EXPECT_NE(store.storedSkin(1), store.storedSkin(2));
    EXPECT_NE(store.storedSkin(2), store.storedSkin(3));
    EXPECT_EQ(store.activeSkin(), 1);
    EXPECT_EQ(qApp->styleSheet(), store.storedSkin(1));
}

TEST_F(SkinFixture, SkinChosenAtStartUp) {
    struct Case {
        int number, active;
        const char* checked;
    } cases[] = {{2, 2, "skin21"}, {3, 3, "skin31"}, {0, 1, "skin11"}, {4, 1, "skin11"}};
    for (const Case& c : cases) {
        store.activateSkin(1);
        startWithSkin(c.number);
        {
            // Closing the block destroys the window, which saves its settings before they are read
            // below. Number 4 shows skin 1 but is still kept and saved as 4.
            TwndMain w;
            EXPECT_EQ(store.activeSkin(), c.active) << c.number;
            EXPECT_EQ(qApp->styleSheet(), store.storedSkin(c.active)) << c.number;
            EXPECT_TRUE(w.findChild<QAction*>(c.checked)->isChecked()) << c.number;
            EXPECT_EQ(w.values().SkinNumber, c.number);
        }
        EXPECT_TRUE(settings().contains("Skin=" + QByteArray::number(c.number) + "\n")) << c.number;
    }
}

TEST_F(SkinFixture, SkinCommandsSwitchTheWholeApplication) {
    TwndMain w;
    w.ui().skin31->trigger();
    EXPECT_EQ(store.activeSkin(), 3);
    EXPECT_EQ(w.values().SkinNumber, 3);
    EXPECT_TRUE(w.ui().skin31->isChecked());
    EXPECT_EQ(qApp->styleSheet(), store.storedSkin(3));
}
