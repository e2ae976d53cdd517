/*
 * Drives the real main window from construction to destruction on a temporary data home, and
 * checks its widgets, settings.ini, the thumbnail stores and the photo and video files. What a
 * window should load is written before it is built, and what it saves is read after it is
 * destroyed, hence the inner blocks and the calls of reset(). Tests that need a camera pass in a
 * virtual device registry, through which they plug, unplug and press the button. Connections and
 * frames arrive through the event loop, so the tests wait for a condition with a time limit before
 * they check.
 */
#include "app/TwndMain.h"

#include "app/EditionProfile.h"
#include "i18n/Langchoice.h"
#include "library/recording/VideoRecorder.h"
#include "library/stores/ThumbnailStores.h"
#include "platform/AppFolders.h"
#include "platform/BitmapView.h"
#include "platform/WindowMessage.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"
#include "platform/thumbs/ThumbnailList.h"
#include "platform/thumbs/ThumbnailListModel.h"
#include "review/TPrvWnd.h"
#include "review/view/ReviewScene.h"
#include "support/TempDataHome.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The program folder override is static and outlives a test, so SetUp points it at the folder
// named in TAVORIN_STAGE_DIR and TearDown clears it with an empty string.
struct MainWindowFixture : ::testing::Test {
    TempDataHome home;
    void SetUp() override {
        AppFolders::overrideProgramFolder(qEnvironmentVariable("TAVORIN_STAGE_DIR"));
    }
    void TearDown() override { AppFolders::overrideProgramFolder({}); }
    // Returns the raw bytes, so tests can check key order and line ends as well as values. A file
    // that cannot be opened gives an empty array, which fails the comparisons.
    QByteArray settingsText() {
        QFile f(home.appDataFolder() + "settings.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

TEST_F(MainWindowFixture, FirstRunBuildsWindowAndSavesSettingsOnDestruction) {
    // Held by pointer so that reset() can destroy the window in mid-test and the settings it saves
    // can be read.
    auto window = std::make_unique<TwndMain>();
    EXPECT_EQ(window->windowTitle(), "Optelia");
    EXPECT_EQ(window->values().AppDataFolder, home.appDataFolder());
    EXPECT_EQ(window->values().PhotoFolder, home.appDataFolder() + "photos/");
    EXPECT_TRUE(QFileInfo(window->values().PhotoFolder).isDir());
    EXPECT_TRUE(QFileInfo(window->values().VideoFolder).isDir());
    EXPECT_TRUE(window->ui().Timer3->isActive());
    EXPECT_TRUE(window->ui().Timer2->isActive());
    EXPECT_FALSE(window->ui().Timer1->isActive());
    EXPECT_FALSE(window->ui().Panel2->isVisible());
    EXPECT_FALSE(window->ui().Skin->menuAction()->isVisible());
    EXPECT_FALSE(window->ui().VideoFilter1->isVisible());
    EXPECT_TRUE(window->ui().Off1->isChecked());
    EXPECT_TRUE(window->ui().English1->isChecked());
    EXPECT_EQ(window->ui().Photo1->shortcut(), QKeySequence(Qt::Key_F11));

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->ui().View1->size(), QSize(640, 480));
    // The notice, 305 x 129, is centred in the 640 x 480 view; integer division puts it at 167,
    // 175.
    EXPECT_EQ(window->ui().Panel2->pos(), QPoint((640 - 305) / 2, (480 - 129) / 2));
    window.reset();

    const QString data = home.appDataFolder();
    // The whole file is compared, so a key added, dropped or moved fails here. Angle is not among
    // the keys a first run writes.
    EXPECT_EQ(settingsText(), ("[video]\nwidth=640\nheight=480\nShow_Date=0\n[system]\n"
                               "Language=English\nSkin=1\nPhoto_Dir=" +
                               data + "photos/\nVideo_Dir=" + data + "videos/\n")
                                  .toUtf8());
}

TEST_F(MainWindowFixture, SettingsReachTheWindowAndComeBack) {
    QDir().mkpath(home.appDataFolder());
    QFile f(home.appDataFolder() + "settings.ini");
    f.open(QIODevice::WriteOnly);
    // Each value needs some treatment on loading: -450 degrees comes down to -90 by whole turns,
    // Show_Date=2 counts as on, the photo folder lacks its final slash and does not exist yet, and
    // 7 lies outside the three skins.
    f.write("[video]\nwidth=800\nheight=600\nAngle=-450\nShow_Date=2\n"
            "[system]\nPhoto_Dir=" +
            home.path().toUtf8() + "/mine\nSkin=7\nLanguage=german\n");
    // Flushes the text to disk before the window reads it.
    f.close();
    {
        // The window lives only in this block; its destructor rewrites the file that is examined
        // afterwards.
        TwndMain window;
        EXPECT_EQ(window.liveFormat().RotationAngle(), -90);
        EXPECT_TRUE(window.ui().On1->isChecked());
        EXPECT_FALSE(window.ui().Off1->isChecked());
        EXPECT_EQ(window.values().PhotoFolder, home.path() + "/mine/");
        EXPECT_TRUE(QFileInfo(home.path() + "/mine").isDir());
        // German.ini is found whatever the case of the saved name, which is kept as it was.
        EXPECT_EQ(window.values().LanguageName, "german");
        EXPECT_EQ(window.values().SkinNumber, 7);
    }
    const QByteArray text = settingsText();
    EXPECT_TRUE(text.contains("Angle=-450\n"));  // never written
    EXPECT_TRUE(text.contains("Show_Date=1\n")); // written back as 1
    EXPECT_TRUE(text.contains("Skin=7\n"));
    EXPECT_TRUE(text.contains("Photo_Dir=" + home.path().toUtf8() + "/mine/\n"));
}

TEST_F(MainWindowFixture, ProfileCaptionReplacesTheDesignCaption) {
    // VersionControl is global, so the whole profile is copied and put back. The check in between
    // is an EXPECT, which does not leave the function on failure, so the restoring line is still
    // reached.
    const EditionProfile saved = VersionControl;
    VersionControl.WindowCaption = "Scope 3000";
    {
        TwndMain window;
        EXPECT_EQ(window.windowTitle(), "Scope 3000");
    }
    VersionControl = saved;
}

// The window must still be built when the library is missing, with null in all three entry points.
TEST_F(MainWindowFixture, MissingButtonLibraryLeavesEntryPointsEmpty) {
    TwndMain window; // tests run outside the program folder, so the library is not found
    EXPECT_EQ(window.buttonLibrary().ButtonOpen(), nullptr);
    EXPECT_EQ(window.buttonLibrary().ButtonPoll(), nullptr);
    EXPECT_EQ(window.buttonLibrary().ButtonClose(), nullptr);
}

TEST_F(MainWindowFixture, StoresAreLoadedPrunedAndSavedAtShutdown) {
    QDir().mkpath(home.appDataFolder());
    QStringList files;
    {
        ThumbnailList list;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            files << home.path() + "/" + name;
            QFile f(files.last());
            // Opening for writing creates an empty file. That is enough here, because an entry is
            // kept or dropped by whether its file exists, not by what it holds.
            f.open(QIODevice::WriteOnly);
            list.appendImage(QImage(), files.last(), name);
        }
        ASSERT_TRUE(ThumbnailStores::save(home.appDataFolder() + "mv.db", list));
    }
    // Removing the middle file shows that only its entry goes and that a.jpg and c.jpg keep their
    // order.
    QFile::remove(files[1]);
    {
        TwndMain window;
        ASSERT_EQ(window.ui().MView1->imageCount(), 2);
        EXPECT_EQ(window.ui().MView1->imageFileName(0), files[0]);
        EXPECT_EQ(window.ui().MView1->imageFileName(1), files[2]);
        EXPECT_EQ(window.ui().VideoList->imageCount(), 0);
    }
    QProcess sqlite;
    // Needs the sqlite3 command on the path. Exit code 0 shows that the store left by the first
    // window is a database another program can read.
    sqlite.start("sqlite3",
                 {home.appDataFolder() + "mv.db", "SELECT count(*) FROM sqlite_master;"});
    ASSERT_TRUE(sqlite.waitForFinished());
    EXPECT_EQ(sqlite.exitCode(), 0);
    // A second window loads the store that the first one saved when it was destroyed.
    TwndMain again;
    EXPECT_EQ(again.ui().MView1->imageCount(), 2);
    EXPECT_TRUE(QFile::exists(home.appDataFolder() + "mv2.db"));
}

TEST_F(MainWindowFixture, UnofferedCaptureSizeFallsBackAndIsSavedSo) {
    QDir().mkpath(home.appDataFolder());
    QFile f(home.appDataFolder() + "settings.ini");
    f.open(QIODevice::WriteOnly);
    // The virtual microscope does not offer 800 x 600, so the window has to settle for 640 x 480
    // once it connects.
    f.write("[video]\nwidth=800\nheight=600\n");
    f.close();
    {
        TwndMain window(
            DeviceBackends::virtualDevices(VirtualDeviceRegistry::withDefaultMicroscope()));
        window.show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.Capture() && window.Capture()->Connected(); },
                            5000)); // the first attempt comes with the retry timer
        EXPECT_EQ(window.liveFormat().CaptureWidth(), 640);
        EXPECT_EQ(window.ui().View1->size(), QSize(640, 480));
        EXPECT_EQ(window.ui().StatusPanel1->text(), "640 * 480 ");
        EXPECT_TRUE(window.ui().N6404801->isVisible() ||
                    window.ui().PreviewSize1->actions().size() > 6);
    }
    // Read after the window is gone: the size in use replaces the requested one in the file.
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
    // Being connected does not mean that a frame has arrived, so the test also waits for a live
    // picture before it asks for photos.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->livePicture().isNull(); }, 5000));

    // Two ways to ask for a photo, a message posted to the window and the button of the device.
    // Each must add exactly one entry, so the count goes to 1 and then to 2.
    WindowMessage::post(window.get(), TwndMain::ButtonMessageNumber);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ui().MView1->imageCount() == 1; }, 5000));
    registry->pressSnapshotButton(device);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ui().MView1->imageCount() == 2; }, 5000));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(QFile::exists(window->ui().MView1->imageFileName(i)));

    window->Video1Click();
    ASSERT_EQ(window->recorder().Recording(), 1);
    EXPECT_FALSE(window->ui().Photo1->isEnabled());
    // Leaves time for some frames to reach the recording before the device goes.
    QTest::qWait(300);
    registry->unplug(device);
    // The loss is handled in the event loop. Once the notice shows, the recording must have ended
    // and the controls must be released.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ui().Panel2->isVisible(); }, 5000));
    EXPECT_EQ(window->recorder().Recording(), 0);
    EXPECT_TRUE(window->ui().Photo1->isEnabled()); // the controls are usable again
    const QStringList videos = QDir(window->values().VideoFolder).entryList({"*.avi"});
    ASSERT_EQ(videos.size(), 1);
    // The recording the loss ended is listed, so the user can find it.
    ASSERT_EQ(window->ui().VideoList->imageCount(), 1);
    EXPECT_EQ(window->ui().VideoList->imageFileName(0), window->values().VideoFolder + videos[0]);

    QProcess probe;
    // ffprobe has to read the file through without an error, which shows that the interrupted
    // recording was finished properly. It prints the codec name, then the frame count; only the
    // name is compared, as the count depends on timing.
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                            "stream=codec_name,nb_read_frames", "-of", "csv=p=0",
                            window->values().VideoFolder + videos[0]});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_TRUE(probe.readAllStandardOutput().startsWith("rawvideo,"));

    // A recording the closing window ends is listed too, and kept for the next start.
    registry->plug(device);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->Capture() && window->Capture()->Running(); }, 5000));
    window->Video1Click();
    ASSERT_EQ(window->recorder().Recording(), 1);
    QTest::qWait(300);
    window.reset(); // the stores hold the photos and videos for the next start
    TwndMain again(DeviceBackends::virtualDevices(registry));
    // Two photos from the first part; two videos, one ended by unplugging and one by closing the
    // window.
    EXPECT_EQ(again.ui().MView1->imageCount(), 2);
    EXPECT_EQ(again.ui().VideoList->imageCount(), 2);
}

TEST_F(MainWindowFixture, AButtonThatCannotBeReadIsToldOnceInTheStatusBar) {
    auto registry = std::make_shared<VirtualDeviceRegistry>();
    VirtualDeviceDescription microscope = VirtualDeviceDescription::defaultMicroscope();
    // The device works as a camera, but its snapshot button cannot be read.
    microscope.buttonUnreadable = true;
    const int device = registry->addDevice(microscope);
    TwndMain window(DeviceBackends::virtualDevices(registry));
    window.show();
    const QLabel* notice = window.ui().ButtonStatus;
    // Capture() is tested first because it can still be null before the window has opened the
    // device.
    const auto connected = [&] {
        return window.Capture() && window.Capture()->Connected();
    };
    EXPECT_FALSE(notice->isVisible());
    ASSERT_TRUE(QTest::qWaitFor(connected, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 5000));
    EXPECT_EQ(notice->text(), "Snapshot button not readable: no access to its input device");
    EXPECT_EQ(notice->toolTip(), notice->text());
    // Changing the language must translate a notice that is already on show, not just later ones.
    window.Germany1Click();
    EXPECT_EQ(notice->text(), "Auslöseknopf nicht lesbar: kein Zugriff auf das Gerät");

    // A new capture size starts the device again: the notice stays as it is.
    window.ui().N3202401->trigger();
    // That something stays unchanged cannot be waited for as a condition, so a fixed delay gives a
    // wrong change time to happen.
    QTest::qWait(300);
    EXPECT_TRUE(notice->isVisible());

    // It goes with the device and does not come back with it.
    registry->unplug(device);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ui().Panel2->isVisible(); }, 5000));
    EXPECT_FALSE(notice->isVisible());
    registry->plug(device);
    ASSERT_TRUE(QTest::qWaitFor(connected, 5000));
    QTest::qWait(300);
    EXPECT_FALSE(notice->isVisible());
    // Goes back to English before the window closes, so that German is not the language this test
    // leaves behind.
    window.English1Click();
}

// The counterpart of the test above, with a readable button. The delay after connecting gives an
// unwanted notice time to appear.
TEST_F(MainWindowFixture, AButtonThatCanBeReadIsNotMentioned) {
    TwndMain window(DeviceBackends::virtualDevices(VirtualDeviceRegistry::withDefaultMicroscope()));
    window.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.Capture() && window.Capture()->Connected(); }, 5000));
    QTest::qWait(300);
    EXPECT_FALSE(window.ui().ButtonStatus->isVisible());
}

TEST_F(MainWindowFixture, RecordingModeSwitchesTheControlsAndTheCaption) {
    auto window = std::make_unique<TwndMain>();
    const TwndMainUi& ui = window->ui();
    // The commands that must rest while recording. Video1 is left out because it also stops the
    // recording.
    const QList<QAction*> switched = {
        ui.Photo1,     ui.N3202401,    ui.N6404801,  ui.N128010241,
        ui.N160012002, ui.N20481536,   ui.N25921944, ui.DateTime1->menuAction(),
        ui.On1,        ui.Off1,        ui.skin11,    ui.skin21,
        ui.skin31,     ui.VideoFilter1};
    for (QAction* a : switched)
        a->setVisible(true); // a hidden action never reads as enabled
    // With empty table entries the built-in English captions are used; filled entries replace
    // them.
    const struct {
        QString entry63, entry18, onCaption, offCaption;
    } languages[] = {
        {"", "", "&Stop Capturing", "&Video"},
        {"&Aufnahme beenden", "&Video (de)", "&Aufnahme beenden", "&Video (de)"},
    };
    for (const auto& l : languages) {
        // A fresh table for each round, so no entry is carried over. Entries are numbered from 1
        // and the list from 0: entry 63 is at index 62, entry 18 at 17.
        LngTable = QStringList(LanguageKeyCount, QString());
        LngTable[62] = l.entry63;
        LngTable[17] = l.entry18;
        window->SetRecordingMode(true);
        EXPECT_EQ(ui.Video1->text(), l.onCaption);
        for (QAction* a : switched)
            EXPECT_FALSE(a->isEnabled()) << qPrintable(a->objectName());
        EXPECT_FALSE(ui.PhotoButton->isEnabled());
        EXPECT_TRUE(ui.VideoButton->isEnabled());
        // The Capture menu holds the stop command: only its other entries rest.
        EXPECT_TRUE(ui.Capture1->menuAction()->isEnabled());
        EXPECT_TRUE(ui.Video1->isEnabled());
        for (QAction* a : ui.Capture1->actions())
            EXPECT_EQ(a->isEnabled(), a == ui.Video1) << qPrintable(a->objectName());
        EXPECT_TRUE(ui.Rotate1->menuAction()->isEnabled());
        // overrideCursor() is null when no override is set, so this must be an ASSERT before the
        // pointer is used below.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

        window->SetRecordingMode(false);
        EXPECT_EQ(ui.Video1->text(), l.offCaption);
        for (QAction* a : switched)
            EXPECT_TRUE(a->isEnabled()) << qPrintable(a->objectName());
        EXPECT_TRUE(ui.PhotoButton->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Switching on twice (an aborted recording leaves the mode on) still ends with the arrow.
    window->SetRecordingMode(true);
    // Qt stacks override cursors, and each one set needs its own restore. If the second call
    // pushed another, the single switch-off would leave the busy cursor in place.
    window->SetRecordingMode(true);
    window->SetRecordingMode(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A window closed in recording mode gives the arrow back.
    window->SetRecordingMode(true);
    window.reset();
    // The cursor belongs to the application, not the window, so the destructor has to restore it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowFixture, TheRecorderSwitchesTheRecordingMode) {
    TwndMain window(DeviceBackends::virtualDevices(VirtualDeviceRegistry::withDefaultMicroscope()));
    window.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.Capture() && window.Capture()->Connected(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.livePicture().isNull(); }, 5000));
    const TwndMainUi& ui = window.ui();

    // Started from the menu and stopped with the button: both work the same toggle, and the window
    // must follow the recorder in each direction.
    ui.Video1->trigger();
    ASSERT_EQ(window.recorder().Recording(), 1);
    EXPECT_FALSE(ui.Photo1->isEnabled());
    EXPECT_FALSE(ui.PhotoButton->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    QTest::qWait(200);
    ui.VideoButton->click();
    EXPECT_EQ(window.recorder().Recording(), 0);
    EXPECT_TRUE(ui.Photo1->isEnabled());
    EXPECT_TRUE(ui.PhotoButton->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ui.VideoList->imageCount(), 1);
}

TEST_F(MainWindowFixture, ThePhotoListOpensTheReviewWindowOnThePreviewedPhoto) {
    TwndMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Each opening: whether a review window came up, modal, and what it showed.
    struct Opened {
        // Stays false when no review window comes up, so a false result below means that nothing
        // was opened.
        bool modal = false;
        QImage picture;
    };
    auto open = [&](const std::function<void()>& how) {
        Opened seen;
        // A modal window keeps how() from returning until it is closed, so the closing is queued
        // first and runs inside the modal event loop. If nothing opens, how() returns at once and
        // processEvents() below runs the queued call, while the local result it refers to still
        // exists.
        QTimer::singleShot(0, &window, [&] {
            if (auto* review = qobject_cast<TPrvWnd*>(QApplication::activeModalWidget())) {
                seen.modal = review->isModal();
                seen.picture = review->scene().picture();
                review->close();
            }
        });
        how();
        QCoreApplication::processEvents();
        return seen;
    };
    const std::function<void()> doubleClick = [&] {
        // An item view takes its mouse events on the viewport. The point 5, 5 falls on the first
        // entry once there is one.
        QTest::mouseDClick(window.ui().MView1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    };
    const std::function<void()> openItem = [&] {
        window.ui().Open1->trigger();
    };

    EXPECT_FALSE(open(doubleClick).modal); // an empty list opens nothing
    EXPECT_FALSE(open(openItem).modal);

    QImage photo(96, 72, QImage::Format_RGB32);
    // One colour saved as PNG, which loses nothing, so the picture in the review window can be
    // compared for equality.
    photo.fill(QColor(10, 200, 30));
    const QString path = window.values().PhotoFolder + "specimen.png";
    ASSERT_TRUE(photo.save(path));
    window.ui().MView1->appendImage(photo, path, "specimen");
    // Hovering over entry 0 makes it the previewed photo, which both ways of opening then use.
    window.MView1MouseMove(0);
    window.ImageViewMouseMove(); // the preview hides and keeps its picture

    for (const auto& how : {doubleClick, openItem}) {
        const Opened seen = open(how);
        EXPECT_TRUE(seen.modal);
        EXPECT_EQ(seen.picture, photo);
    }
    // The video tab's Open is not the review window's.
    window.ui().PageControl1->setCurrentWidget(window.ui().spSkinTabSheet2);
    EXPECT_FALSE(open(openItem).modal);
}

TEST_F(MainWindowFixture, TheStillPreviewGivesWayToTheNoticeAndToThePointerLeavingTheList) {
    auto registry = VirtualDeviceRegistry::withDefaultMicroscope();
    const int device = registry->pluggedDevices().first();
    TwndMain window(DeviceBackends::virtualDevices(registry));
    const TwndMainUi& ui = window.ui();
    window.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.Capture() && window.Capture()->Connected(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.livePicture().isNull(); }, 5000));
    window.Photo1Click();
    ASSERT_EQ(ui.MView1->imageCount(), 1);

    window.MView1MouseMove(0);
    ASSERT_TRUE(ui.ImagePanel->isVisible());
    QEvent leave(QEvent::Leave);
    // The event is sent directly, so the result does not depend on where the real pointer is.
    QApplication::sendEvent(ui.MView1, &leave);
    EXPECT_FALSE(ui.ImagePanel->isVisible());

    window.MView1MouseMove(0);
    registry->unplug(device);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.Panel2->isVisible(); }, 5000));
    // The preview must still be visible here; otherwise the check of what lies on top would prove
    // nothing.
    ASSERT_TRUE(ui.ImagePanel->isVisible());
    // What the user sees at the notice's centre, among everything over the live view.
    const auto noticeOnTop = [&] {
        // childAt() gives the topmost visible child at a point in Panel1's coordinates, so the
        // centre of the notice is mapped there first.
        QWidget* onTop =
            ui.Panel1->childAt(ui.Panel2->mapTo(ui.Panel1, ui.Panel2->rect().center()));
        // The point may hit a widget inside the notice instead of the notice itself; both count as
        // the notice being on top.
        return onTop == ui.Panel2 || ui.Panel2->isAncestorOf(onTop);
    };
    EXPECT_TRUE(noticeOnTop());
    window.MView1MouseMove(0); // hovering again does not cover it either
    EXPECT_TRUE(noticeOnTop());
    EXPECT_EQ(ui.Panel2->geometry().center(), ui.View1->geometry().center());
}

TEST_F(MainWindowFixture, AListScrollsToTheEntryAddedToIt) {
    TwndMain window;
    const TwndMainUi& ui = window.ui();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (ThumbnailList* list : {ui.MView1, ui.VideoList}) {
        // Brings the tab of the list under test to the front, so positions are measured in a list
        // that is on show.
        ui.PageControl1->setCurrentWidget(list == ui.MView1 ? ui.spSkinTabSheet1
                                                            : ui.spSkinTabSheet2);
        for (int i = 0; i < 40; ++i) {
            list->appendImage(QImage(), home.path() + QString("/%1.jpg").arg(i),
                              QString::number(i));
            // Lets pending layout and scrolling run before the position of the new entry is read.
            QApplication::processEvents();
            const QRect last = list->visualRect(list->thumbnailModel()->index(i));
            EXPECT_TRUE(list->viewport()->rect().contains(last)) << i;
        }
        // Shows that 40 entries really overflow the list; if they all fitted, the checks above
        // would pass without any scrolling.
        EXPECT_GT(list->verticalScrollBar()->value(), 0);
    }
}
