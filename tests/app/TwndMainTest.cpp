#include "app/TwndMain.h"

#include "app/EditionProfile.h"
#include "library/stores/ThumbnailStores.h"
#include "platform/AppFolders.h"
#include "platform/BitmapView.h"
#include "platform/WindowMessage.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"
#include "platform/thumbs/ThumbnailList.h"
#include "support/TempDataHome.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct MainWindowFixture : ::testing::Test {
    TempDataHome home;
    void SetUp() override {
        AppFolders::overrideProgramFolder(qEnvironmentVariable("TAVORIN_STAGE_DIR"));
    }
    void TearDown() override { AppFolders::overrideProgramFolder({}); }
    QByteArray settingsText() {
        QFile f(home.appDataFolder() + "settings.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

TEST_F(MainWindowFixture, FirstRunBuildsWindowAndSavesSettingsOnDestruction) {
    auto window = std::make_unique<TwndMain>();
    EXPECT_EQ(window->windowTitle(), "Optelia");
    EXPECT_EQ(window->AppDataFolder, home.appDataFolder());
    EXPECT_EQ(window->PhotoFolder, home.appDataFolder() + "photos/");
    EXPECT_TRUE(QFileInfo(window->PhotoFolder).isDir());
    EXPECT_TRUE(QFileInfo(window->VideoFolder).isDir());
    EXPECT_TRUE(window->Timer3->isActive());
    EXPECT_TRUE(window->Timer2->isActive());
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Panel2->isVisible());
    EXPECT_FALSE(window->Skin->menuAction()->isVisible());
    EXPECT_FALSE(window->VideoFilter1->isVisible());
    EXPECT_TRUE(window->Off1->isChecked());
    EXPECT_TRUE(window->English1->isChecked());
    EXPECT_EQ(window->Photo1->shortcut(), QKeySequence(Qt::Key_F11));

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->View1->size(), QSize(640, 480));
    EXPECT_EQ(window->Panel2->pos(), QPoint((640 - 305) / 2, (480 - 129) / 2));
    window.reset();

    const QString data = home.appDataFolder();
    EXPECT_EQ(settingsText(), ("[video]\nwidth=640\nheight=480\nShow_Date=0\n[system]\n"
                               "Language=English\nSkin=1\nPhoto_Dir=" +
                               data + "photos/\nVideo_Dir=" + data + "videos/\n")
                                  .toUtf8());
}

TEST_F(MainWindowFixture, SettingsReachTheWindowAndComeBack) {
    QDir().mkpath(home.appDataFolder());
    QFile f(home.appDataFolder() + "settings.ini");
    f.open(QIODevice::WriteOnly);
    f.write("[video]\nwidth=800\nheight=600\nAngle=-450\nShow_Date=2\n"
            "[system]\nPhoto_Dir=" +
            home.path().toUtf8() + "/mine\nSkin=7\nLanguage=german\n");
    f.close();
    {
        TwndMain window;
        EXPECT_EQ(window.RotationAngle, -90);
        EXPECT_TRUE(window.On1->isChecked());
        EXPECT_FALSE(window.Off1->isChecked());
        EXPECT_EQ(window.PhotoFolder, home.path() + "/mine/");
        EXPECT_TRUE(QFileInfo(home.path() + "/mine").isDir());
        EXPECT_EQ(window.LanguageName, "german");
        EXPECT_EQ(window.SkinNumber, 7);
    }
    const QByteArray text = settingsText();
    EXPECT_TRUE(text.contains("Angle=-450\n"));  // never written
    EXPECT_TRUE(text.contains("Show_Date=1\n")); // written back as 1
    EXPECT_TRUE(text.contains("Skin=7\n"));
    EXPECT_TRUE(text.contains("Photo_Dir=" + home.path().toUtf8() + "/mine/\n"));
}

TEST_F(MainWindowFixture, ProfileCaptionReplacesTheDesignCaption) {
    const EditionProfile saved = VersionControl;
    VersionControl.WindowCaption = "Scope 3000";
    {
        TwndMain window;
        EXPECT_EQ(window.windowTitle(), "Scope 3000");
    }
    VersionControl = saved;
}

TEST_F(MainWindowFixture, FitWindowToViewOnALowScreen) {
    TwndMain window;
    const QRect screen = window.screen()->geometry();
    const int w = window.DesignWindowWidth - window.DesignViewWidth + 1600;
    const int h = window.DesignWindowHeight - window.DesignViewHeight + 1200;
    ASSERT_GT(h, screen.height());
    window.FitWindowToView(1600, 1200);
    const int height = screen.height() - 10;
    const int width = height * w / h;
    EXPECT_EQ(window.size(), QSize(width, height));
    EXPECT_EQ(window.pos(), QPoint((screen.width() - width) / 2, 1));

    window.FitWindowToView(320, 240);
    const int w2 = window.DesignWindowWidth - window.DesignViewWidth + 320;
    const int h2 = window.DesignWindowHeight - window.DesignViewHeight + 240;
    EXPECT_EQ(window.size(), QSize(w2, h2));
    EXPECT_EQ(window.pos(), QPoint((screen.width() - w2) / 2, (screen.height() - h2) / 2));
}

TEST_F(MainWindowFixture, MissingButtonLibraryLeavesEntryPointsEmpty) {
    TwndMain window; // tests run outside the program folder, so the library is not found
    EXPECT_EQ(window.ButtonOpen, nullptr);
    EXPECT_EQ(window.ButtonPoll, nullptr);
    EXPECT_EQ(window.ButtonClose, nullptr);
}

TEST_F(MainWindowFixture, StoresAreLoadedPrunedAndSavedAtShutdown) {
    QDir().mkpath(home.appDataFolder());
    QStringList files;
    {
        ThumbnailList list;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            files << home.path() + "/" + name;
            QFile f(files.last());
            f.open(QIODevice::WriteOnly);
            list.appendImage(QImage(), files.last(), name);
        }
        ASSERT_TRUE(ThumbnailStores::save(home.appDataFolder() + "mv.db", list));
    }
    QFile::remove(files[1]);
    {
        TwndMain window;
        ASSERT_EQ(window.MView1->imageCount(), 2);
        EXPECT_EQ(window.MView1->imageFileName(0), files[0]);
        EXPECT_EQ(window.MView1->imageFileName(1), files[2]);
        EXPECT_EQ(window.VideoList->imageCount(), 0);
    }
    QProcess sqlite;
    sqlite.start("sqlite3",
                 {home.appDataFolder() + "mv.db", "SELECT count(*) FROM sqlite_master;"});
    ASSERT_TRUE(sqlite.waitForFinished());
    EXPECT_EQ(sqlite.exitCode(), 0);
    TwndMain again;
    EXPECT_EQ(again.MView1->imageCount(), 2);
    EXPECT_TRUE(QFile::exists(home.appDataFolder() + "mv2.db"));
}

TEST_F(MainWindowFixture, UnofferedCaptureSizeFallsBackAndIsSavedSo) {
    QDir().mkpath(home.appDataFolder());
    QFile f(home.appDataFolder() + "settings.ini");
    f.open(QIODevice::WriteOnly);
    f.write("[video]\nwidth=800\nheight=600\n");
    f.close();
    {
        TwndMain window(
            DeviceBackends::virtualDevices(VirtualDeviceRegistry::withDefaultMicroscope()));
        window.show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.Capture() && window.Capture()->Connected(); },
                            5000)); // the first attempt comes with the retry timer
        EXPECT_EQ(window.CaptureWidth, 640);
        EXPECT_EQ(window.View1->size(), QSize(640, 480));
        EXPECT_EQ(window.StatusPanel1->text(), "640 * 480 ");
        EXPECT_TRUE(window.N6404801->isVisible() || window.PreviewSize1->actions().size() > 6);
    }
    const QByteArray text = settingsText();
    EXPECT_TRUE(text.contains("width=640\nheight=480\n"));
}

TEST_F(MainWindowFixture, PhotoRequestsAndDeviceLossWhileRecording) {
    auto registry = VirtualDeviceRegistry::withDefaultMicroscope();
    const int device = registry->pluggedDevices().first();
    auto window = std::make_unique<TwndMain>(DeviceBackends::virtualDevices(registry));
    window->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->Capture() && window->Capture()->Connected(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->View1->bitmap().isNull(); }, 5000));

    WindowMessage::post(window.get(), TwndMain::ButtonMessageNumber);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->MView1->imageCount() == 1; }, 5000));
    registry->pressSnapshotButton(device);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->MView1->imageCount() == 2; }, 5000));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(QFile::exists(window->MView1->imageFileName(i)));

    window->Video1Click();
    ASSERT_EQ(window->Recording, 1);
    EXPECT_FALSE(window->Photo1->isEnabled());
    QTest::qWait(300);
    registry->unplug(device);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Panel2->isVisible(); }, 5000));
    EXPECT_EQ(window->Recording, 0);
    EXPECT_TRUE(window->Photo1->isEnabled()); // the controls are usable again
    EXPECT_EQ(window->VideoList->imageCount(), 0);
    const QStringList videos = QDir(window->VideoFolder).entryList({"*.avi"});
    ASSERT_EQ(videos.size(), 1);

    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                            "stream=codec_name,nb_read_frames", "-of", "csv=p=0",
                            window->VideoFolder + videos[0]});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_TRUE(probe.readAllStandardOutput().startsWith("rawvideo,"));

    window.reset(); // the stores hold the photos for the next start
    TwndMain again(DeviceBackends::virtualDevices(registry));
    EXPECT_EQ(again.MView1->imageCount(), 2);
}
