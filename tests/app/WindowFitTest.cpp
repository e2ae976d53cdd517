/*
 * Checks that the main window fits the screen at each capture size, first as plain arithmetic on
 * rectangles, then with the real window. Qt reads its platform and screen layout when the
 * application starts, so one process cannot try several screens. The last test therefore writes a
 * screen description and starts this same program again for each screen, with and without window
 * frames. The child runs only OnThisScreen and learns from environment variables what to expect.
 */
#include "app/WindowFit.h"

#include "app/TwndMain.h"
#include "platform/AppFolders.h"
#include "support/TempDataHome.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QSize captureSizes[] = {{320, 240},   {640, 480},   {1280, 1024},
                              {1600, 1200}, {2048, 1536}, {2592, 1944}};
const QSize screens[] = {{1280, 1024}, {1366, 768}, {1920, 1080}};

// Besides labelling messages, this text is passed to the child as the expected screen, which
// compares it with its own, so both sides rely on one format.
QString describe(QSize s) {
    return QString("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace

TEST(WindowFit, TheWindowLiesInsideTheAvailableAreaAndKeepsItsShape) {
    const QSize room(144, 91 + 28 + 4); // the bars and panel around the view, and a title bar
    for (const QSize screen : screens) {
        // The whole screen, one with a panel across the top, one with a dock below and beside.
        const QRect areas[] = {QRect(QPoint(0, 0), screen),
                               QRect(0, 28, screen.width(), screen.height() - 28),
                               QRect(64, 0, screen.width() - 64, screen.height() - 48)};
        for (const QRect& area : areas) {
            for (const QSize view : captureSizes) {
                const QRect outer = WindowFit::fitted(room, view, area);
                const QString what =
                    describe(view) + " on " + describe(screen) + " in " + describe(area.size());
                EXPECT_TRUE(area.contains(outer)) << qPrintable(what);
                const QSize whole = room + view;
                // When the whole window fits it must not be scaled: a 320 x 240 view gives 464 x
                // 363. Only the horizontal centring is checked here.
                if (whole.width() <= area.width() && whole.height() <= area.height()) {
                    EXPECT_EQ(outer.size(), whole) << qPrintable(what);
                    EXPECT_EQ(outer.center().x() - area.center().x(), 0) << qPrintable(what);
                } else {
                    // Scaled down in proportion, to within the truncation of one side.
                    EXPECT_NEAR(double(outer.width()) / outer.height(),
                                double(whole.width()) / whole.height(), 2.0 / outer.height())
                        << qPrintable(what);
                }
            }
        }
    }
}

TEST(WindowFit, TheArithmeticForAScreenLowerThanTheWindow) {
    // 1600 x 1200 with 144 x 123 around it on 1920 x 1080: top 1, 10 short of the screen.
    const QRect outer = WindowFit::fitted({144, 123}, {1600, 1200}, QRect(0, 0, 1920, 1080));
    // The whole window would be 1744 x 1323, higher than the screen. Lowered to 1070, it becomes
    // 1410 wide by truncating division and starts at 255.
    const int height = 1080 - 10;
    const int width = height * 1744 / 1323;
    EXPECT_EQ(outer, QRect((1920 - width) / 2, 1, width, height));
    // Wider than the screen once lowered: 10 narrower than the screen, centred both ways.
    const QRect wide = WindowFit::fitted({144, 123}, {2592, 1944}, QRect(0, 0, 1366, 768));
    EXPECT_EQ(wide.height(), 768 - 10);
    // The whole is 4144 x 1123. At a height of 758 it would still be 2797 wide, so the width
    // decides: 1356 wide, 367 high, with its top at 200.
    const QRect wider = WindowFit::fitted({144, 123}, {4000, 1000}, QRect(0, 0, 1366, 768));
    EXPECT_EQ(wider.width(), 1366 - 10);
    EXPECT_EQ(wider.left(), 5);
    EXPECT_EQ(wider.height(), 1356 * 1123 / 4144);
    EXPECT_EQ(wider.top(), (768 - wider.height()) / 2);
}

// The real window on a screen of the size given to a child run of this test program, framed or
// not by the platform: for each capture size the window with its frame lies inside the screen.
TEST(FitWindowToView, OnThisScreen) {
    const QByteArray screen = qgetenv("TAVORIN_FIT_SCREEN");
    if (screen.isEmpty())
        GTEST_SKIP() << "run by FitWindowToView.EveryCaptureSizeOnEveryScreen";
    TempDataHome home;
    AppFolders::overrideProgramFolder(qEnvironmentVariable("TAVORIN_STAGE_DIR"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Stops at once if the screen description did not take effect, since the checks below would
    // then measure another screen.
    ASSERT_EQ(describe(area.size()), QString::fromLatin1(screen));
    TwndMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const bool framed = qgetenv("TAVORIN_FIT_FRAMED") == "1";
    // The two rectangles differ only when the platform adds a frame, so this confirms that the
    // requested framing is in force.
    EXPECT_EQ(window.frameGeometry() != window.geometry(), framed);
    for (const QSize view : captureSizes) {
        window.FitWindowToView(view.width(), view.height());
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << qPrintable(describe(view)) << " at " << window.frameGeometry().x() << ","
            << window.frameGeometry().y() << " "
            << qPrintable(describe(window.frameGeometry().size()));
    }
    AppFolders::overrideProgramFolder({});
}

TEST(FitWindowToView, EveryCaptureSizeOnEveryScreen) {
    // Keeps a child run from starting children of its own.
    if (!qEnvironmentVariableIsEmpty("TAVORIN_FIT_SCREEN"))
        GTEST_SKIP();
    QTemporaryDir dir;
    for (const QSize screen : screens) {
        for (const bool framed : {false, true}) {
            const QString config = dir.path() + "/screen.json";
            QFile f(config);
            // All six runs share one path, so the old description has to be truncated.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QString(R"({"windowFrameMargins": %1, "screens": [{"name": "s", "x": 0,
                "y": 0, "width": %2, "height": %3, "logicalDpi": 96, "logicalBaseDpi": 96,
                "dpr": 1}]})")
                        .arg(framed ? "true" : "false")
                        .arg(screen.width())
                        .arg(screen.height())
                        .toUtf8());
            // The child reads this file, so it must be written out before the child starts.
            f.close();
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
            env.insert("TAVORIN_FIT_SCREEN", describe(screen));
            env.insert("TAVORIN_FIT_FRAMED", framed ? "1" : "0");
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=FitWindowToView.OnThisScreen"});
            ASSERT_TRUE(child.waitForFinished(60000));
            const QByteArray said = child.readAll();
            EXPECT_EQ(child.exitCode(), 0) << said.constData();
            // Exit code 0 is not enough, because a skipped test or a filter that matches nothing
            // also ends with 0. This line appears only if one test ran and passed.
            EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.constData();
        }
    }
}
