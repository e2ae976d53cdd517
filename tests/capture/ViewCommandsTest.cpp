#include "capture/ViewCommands.h"

#include "capture/LiveFormat.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Commands {
    QMainWindow window;
    QMenu menu;
    QActionGroup group{&menu};
    LiveFormat format;
    bool connected = false;
    QList<QSize> reconnects;
    std::unique_ptr<ViewCommands> commands;

    Commands() {
        const char* builtIn[][2] = {
            {"320*240 (QVGA)", "320*240"},     {"640*480 (VGA)", "640*480"},
            {"1280*1024 (1.3M)", "1280*1024"}, {"1600*1200 (2M)", "1600*1200"},
            {"2048*1536 (3M)", "2048*1536"},   {"2592*1944 (5M)", "2592*1944"}};
        for (auto& b : builtIn) {
            QAction* a = menu.addAction(b[0]);
            a->setToolTip(b[1]);
            a->setCheckable(true);
            group.addAction(a);
        }
        commands = std::make_unique<ViewCommands>(ViewCommands::Controls{&window, &menu, &group},
                                                  format, [this] { return connected; });
        QObject::connect(commands.get(), &ViewCommands::reconnectRequested,
                         [this](int w, int h) { reconnects << QSize(w, h); });
    }
    QStringList visible() {
        QStringList texts;
        for (QAction* a : menu.actions())
            if (a->isVisible())
                texts << a->text();
        return texts;
    }
};

} // namespace

TEST(ViewCommands, PreviewSizeMenuFromTheProfile) {
    struct Case {
        QStringList resolutions, expected;
    } cases[] = {
        {{"320*240", "640*480"}, {"320*240", "640*480"}},
        {{"640*480 (VGA)", "1600*1200"}, {"640*480 (VGA)", "1600*1200"}},
        {{"1600*1200", "1600*1200"}, {"1600*1200", "1600*1200"}},
        {{},
         {"320*240 (QVGA)", "640*480 (VGA)", "1280*1024 (1.3M)", "1600*1200 (2M)", "2048*1536 (3M)",
          "2592*1944 (5M)"}},
    };
    for (const Case& c : cases) {
        Commands rig;
        rig.commands->BuildPreviewSizeMenu(c.resolutions);
        EXPECT_EQ(rig.visible(), c.expected) << c.resolutions.join(',').toStdString();
    }
}

TEST(ViewCommands, PreviewSizeClickIsLimitedToTheDevice) {
    Commands rig;
    rig.commands->BuildPreviewSizeMenu({"2592*1944", "800*600"});
    QAction* big = rig.menu.actions().at(6);
    rig.format.setMaxFormatSize(1280, 1024);
    big->trigger();
    EXPECT_EQ(QSize(rig.format.CaptureWidth(), rig.format.CaptureHeight()), QSize(1280, 1024));
    EXPECT_EQ(rig.reconnects.last(), QSize(1280, 1024));
    EXPECT_TRUE(big->isChecked()); // the mark moves even when the size is limited

    rig.commands->OnPreviewSizeMenuClick(rig.menu.actions().at(7));
    EXPECT_EQ(QSize(rig.format.CaptureWidth(), rig.format.CaptureHeight()), QSize(800, 600));

    QAction bad("x");
    bad.setToolTip("abc*480");
    try {
        rig.commands->OnPreviewSizeMenuClick(&bad);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(QSize(rig.format.CaptureWidth(), rig.format.CaptureHeight()), QSize(800, 600));
    bad.setToolTip("no size");
    rig.commands->OnPreviewSizeMenuClick(&bad);
    EXPECT_EQ(rig.reconnects.size(), 2);
}

TEST(ViewCommands, RotationSteps) {
    Commands rig;
    rig.commands->Clockwise901Click();
    EXPECT_EQ(rig.format.RotationAngle(), 270);
    rig.commands->Clockwise901Click();
    EXPECT_EQ(rig.format.RotationAngle(), 180);
    EXPECT_TRUE(rig.reconnects.isEmpty()); // no graph: the angle waits for the next frame
    rig.format.setRotationAngle(270);
    rig.connected = true;
    rig.commands->Anticlockwise901Click();
    EXPECT_EQ(rig.format.RotationAngle(), 0);
    EXPECT_EQ(rig.reconnects.size(), 1);
    rig.format.setRotationAngle(-90);
    rig.commands->Anticlockwise901Click();
    EXPECT_EQ(rig.format.RotationAngle(), 0);
}

TEST(ViewCommands, FullScreenToggles) {
    Commands rig;
    rig.window.show();
    rig.commands->QuitFullScreen(); // leaving never enters
    EXPECT_FALSE(rig.commands->fullScreen());
    rig.commands->toggleFullScreen();
    EXPECT_TRUE(rig.commands->fullScreen());
    EXPECT_TRUE(rig.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(rig.window.isMaximized());
    rig.commands->toggleFullScreen();
    EXPECT_FALSE(rig.commands->fullScreen());
    EXPECT_FALSE(rig.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(rig.window.isMaximized());
    EXPECT_TRUE(rig.window.isVisible());
}

TEST(ViewCommands, LeavingFullScreenReturnsExactlyWhereTheWindowWas) {
    Commands rig;
    rig.window.setGeometry(123, 77, 500, 400);
    rig.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
    const QRect before = rig.window.geometry();
    for (int round = 1; round <= 2; ++round) {
        rig.commands->EnterFullScreen();
        QTest::qWait(20);
        rig.commands->QuitFullScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
        EXPECT_EQ(rig.window.geometry(), before) << "round " << round;
    }
}
