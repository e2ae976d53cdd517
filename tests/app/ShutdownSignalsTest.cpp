// The program itself, in a process of its own: signals that come while it closes must not cut
// its saves short.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

TEST(ProgramShutdown, ASecondSignalWhileTheWindowClosesStillLetsEverythingBeSaved) {
    QTemporaryDir home;
    const QString data = home.path() + "/Optelia/";
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    demo.setProcessEnvironment(env);
    demo.start(qEnvironmentVariable("TAVORIN_STAGE_DIR") + "/tavorin-demo", {});
    ASSERT_TRUE(demo.waitForStarted(30000));
    // The window has made its folders; give it a moment to reach its event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(data + "videos").isDir(); }, 30000));
    QTest::qWait(1500);

    ::kill(pid_t(demo.processId()), SIGTERM);
    // The second signal as soon as the closing window begins to save its lists.
    const auto saving = [&] {
        return QFileInfo::exists(data + "mv.db.saving") || QFileInfo::exists(data + "mv.db");
    };
    ASSERT_TRUE(QTest::qWaitFor(saving, 30000));
    ::kill(pid_t(demo.processId()), SIGTERM);
    ::kill(pid_t(demo.processId()), SIGHUP);

    ASSERT_TRUE(demo.waitForFinished(30000));
    // On a busy machine the second signal may only come once the last save is done, while Qt
    // takes itself down; it may then end the process, with nothing left to lose.
    const bool normal = demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0;
    const bool endedBySignal = demo.exitStatus() == QProcess::CrashExit &&
                               (demo.exitCode() == SIGTERM || demo.exitCode() == SIGHUP);
    EXPECT_TRUE(normal || endedBySignal)
        << "status " << demo.exitStatus() << ", code " << demo.exitCode();
    for (const char* name : {"mv.db", "mv2.db", "settings.ini"}) {
        EXPECT_TRUE(QFileInfo::exists(data + name)) << name;
        EXPECT_FALSE(QFileInfo::exists(data + name + ".saving")) << name << " half saved";
    }
}
