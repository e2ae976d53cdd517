#include "app/TwndMain.h"
#include "platform/AppFolders.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"
#include "platform/thumbs/ThumbnailList.h"
#include "support/TempDataHome.h"
#include "timer/TTimerSetFrm.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TimerButtonFixture : ::testing::Test {
    TempDataHome home;
    std::shared_ptr<VirtualDeviceRegistry> registry =
        VirtualDeviceRegistry::withDefaultMicroscope();
    std::unique_ptr<TwndMain> window;
    QStringList notes; // the texts of the dialog's message box, answered with OK

    void SetUp() override {
        AppFolders::overrideProgramFolder(qEnvironmentVariable("TAVORIN_STAGE_DIR"));
        window = std::make_unique<TwndMain>(DeviceBackends::virtualDevices(registry));
        window->show();
    }
    void TearDown() override {
        window.reset();
        AppFolders::overrideProgramFolder({});
    }
    int device() const { return registry->devices().first(); }
    bool connectLive() {
        return QTest::qWaitFor(
            [&] {
                return window->Capture() && window->Capture()->Connected() &&
                       !window->livePicture().isNull();
            },
            5000);
    }
    ThumbnailList& photos() const { return *window->ui().MView1; }
    // A click as the window system delivers it, so that a modal dialog can hold it back.
    void clickThroughTheWindowSystem(QWidget* control) {
        const QPoint at = control->mapTo(window.get(), control->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    }

    // Presses the timer button. Once the dialog shows, starts a series of frames photos one
    // second apart from the whole second at least 0.3 s ahead; meanwhile every 10 ms whileOpen
    // runs. Returns the dialog's result when it has closed, or -1 if none opened.
    int runSeries(int frames, const std::function<void(TTimerSetFrm&)>& whileOpen = {}) {
        int result = -1;
        QTimer driver;
        driver.setInterval(10);
        bool started = false;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = window->findChild<TTimerSetFrm*>();
            if (!dialog || !dialog->isVisible())
                return;
            if (QMessageBox* box = dialog->Message; box->isVisible()) {
                notes << box->text();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            if (!started) {
                started = true;
                QObject::connect(dialog, &QDialog::finished, [&](int r) { result = r; });
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                const QDateTime start = QDateTime::fromMSecsSinceEpoch((now + 1300) / 1000 * 1000);
                dialog->DateEdit->setDate(start.date());
                dialog->TimeEdit->setText(start.time().toString("HH:mm:ss"));
                dialog->IntervalEdit->setValue(1);
                dialog->CaptureEdit->setValue(frames);
                dialog->StartBtn->click();
            }
            if (whileOpen)
                whileOpen(*dialog);
        });
        driver.start();
        // Were no dialog to open, nothing would block here; were one to hang, this ends it.
        QTimer::singleShot(20000, window.get(), [&] {
            if (auto* dialog = window->findChild<TTimerSetFrm*>())
                dialog->reject();
        });
        QTest::mouseClick(window->ui().TimerButton, Qt::LeftButton);
        return result;
    }
};

quint32 ticksOf(const QString& caption) {
    return caption.mid(12).toUInt();
}

} // namespace

TEST_F(TimerButtonFixture, DoesNothingWithoutAConnectedDevice) {
    registry->unplug(device());
    QTest::qWait(200);
    EXPECT_EQ(runSeries(1), -1);
    EXPECT_EQ(window->findChild<TTimerSetFrm*>(), nullptr);
}

TEST_F(TimerButtonFixture, ASeriesIsSavedAndListedWhileTheLivePictureRuns) {
    ASSERT_TRUE(connectLive());
    clickThroughTheWindowSystem(window->ui().PhotoButton);
    ASSERT_EQ(photos().imageCount(), 1) << "the click reaches the window";
    int framesWhileOpen = 0;
    QObject::connect(&window->livePicture(), &LivePicture::changed, [&] {
        if (window->findChild<TTimerSetFrm*>())
            ++framesWhileOpen;
    });
    bool pressed = false;
    const int result = runSeries(3, [&](TTimerSetFrm&) {
        if (pressed)
            return;
        pressed = true;
        // Under the dialog the device's button still takes a photo; the window's own does not.
        registry->pressSnapshotButton(device());
        clickThroughTheWindowSystem(window->ui().PhotoButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(window->findChild<TTimerSetFrm*>(), nullptr) << "freed when it closed";
    EXPECT_GT(framesWhileOpen, 30);

    ASSERT_EQ(photos().imageCount(), 5);
    const QStringList files = QDir(window->values().PhotoFolder).entryList({"*.jpg"});
    EXPECT_EQ(files.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(files.contains(photos().imageInfoText(i) + ".jpg"));
    // The click's and the device button's come first; the timed ones follow one second apart.
    for (int i = 3; i < 5; ++i) {
        const quint32 gap =
            ticksOf(photos().imageInfoText(i)) - ticksOf(photos().imageInfoText(i - 1));
        EXPECT_NEAR(gap, 1000, 250) << "photo " << i;
    }
}

TEST_F(TimerButtonFixture, ADeviceLostDuringASeriesIsToldBeforeTheDialogCloses) {
    ASSERT_TRUE(connectLive());
    const int result = runSeries(3, [&](TTimerSetFrm&) {
        if (photos().imageCount() == 1 && registry->isPlugged(device()))
            registry->unplug(device());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(notes, QStringList{"2 of 3 photos could not be taken."});
    EXPECT_EQ(photos().imageCount(), 1);
    EXPECT_EQ(QDir(window->values().PhotoFolder).entryList({"*.jpg"}).size(), 1);
}
