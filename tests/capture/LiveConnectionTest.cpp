#include "capture/LiveConnection.h"

#include "capture/DeviceBackends.h"
#include "capture/LiveFormat.h"
#include "capture/LivePicture.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The controls and values of a main window, around one LiveConnection on virtual devices.
struct Rig {
    std::shared_ptr<VirtualDeviceRegistry> registry = std::make_shared<VirtualDeviceRegistry>();
    QWidget window;
    QWidget* panel2 = new QWidget(&window);
    QTimer timer2, timer3;
    QLabel status;
    QMenu sizes;
    LivePicture picture;
    LiveFormat format;
    QList<QSize> fitted;
    QList<QByteArray> opened;
    int losses = 0, photos = 0, unreadable = 0;
    std::unique_ptr<LiveConnection> live;

    explicit Rig(std::int32_t selection = 1) {
        window.show();
        panel2->hide();
        for (const char* hint : {"320*240", "640*480", "1280*1024", "1600*1200"})
            sizes.addAction(hint)->setToolTip(QLatin1String(hint));
        const DeviceBackends backends = DeviceBackends::virtualDevices(registry);
        live = std::make_unique<LiveConnection>(
            LiveConnection::Controls{panel2, &timer2, &timer3, &status, &sizes}, format, picture,
            selection, backends.capture, backends.devices);
        QObject::connect(live.get(), &LiveConnection::liveViewSized,
                         [this](int w, int h) { fitted << QSize(w, h); });
        QObject::connect(live.get(), &LiveConnection::deviceFound,
                         [this](const QByteArray& name) { opened << name; });
        QObject::connect(live.get(), &LiveConnection::deviceLost, [this] { ++losses; });
        QObject::connect(live.get(), &LiveConnection::photoRequested, [this] { ++photos; });
        QObject::connect(live.get(), &LiveConnection::buttonUnreadable, [this] { ++unreadable; });
    }
    int addMicroscope() {
        return registry->addDevice(VirtualDeviceDescription::defaultMicroscope());
    }
    QAction* checkedSize() {
        for (QAction* a : sizes.actions())
            if (a->isChecked())
                return a;
        return nullptr;
    }
};

} // namespace

TEST(LiveConnection, WaitsWithTheNoticeWhileNoDeviceIsThere) {
    Rig rig;
    rig.timer3.start();
    rig.live->StartButtonClick();
    EXPECT_TRUE(rig.panel2->isVisible());
    EXPECT_TRUE(rig.timer2.isActive());
    EXPECT_FALSE(rig.timer3.isActive());
    EXPECT_FALSE(rig.live->connected());
    EXPECT_TRUE(rig.opened.isEmpty());
}

TEST(LiveConnection, ConnectsAtTheSavedSizeOrFallsBack) {
    struct Case {
        int width, height, angle;
        QSize expected, fit;
        const char* status;
    } cases[] = {
        {1280, 1024, 0, {1280, 1024}, {1280, 1024}, "1280 * 1024 "},
        {800, 600, 0, {640, 480}, {640, 480}, "640 * 480 "},
        {640, 480, 90, {640, 480}, {480, 640}, "480 * 640 "},
        {640, 480, -270, {640, 480}, {480, 640}, "480 * 640 "},
        {640, 480, 180, {640, 480}, {640, 480}, "640 * 480 "},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.addMicroscope();
        rig.format.setCaptureSize(c.width, c.height);
        rig.format.setRotationAngle(c.angle);
        rig.timer2.start();
        rig.live->StartButtonClick();
        ASSERT_TRUE(rig.live->connected()) << c.width;
        EXPECT_FALSE(rig.timer2.isActive());
        EXPECT_FALSE(rig.panel2->isVisible());
        EXPECT_EQ(QSize(rig.format.CaptureWidth(), rig.format.CaptureHeight()), c.expected)
            << c.width;
        EXPECT_EQ(rig.fitted.last(), c.fit) << c.width;
        EXPECT_EQ(rig.status.text(), c.status) << c.width;
        EXPECT_EQ(rig.format.MaxFormatWidth(), 1600);
        EXPECT_EQ(rig.format.MaxFormatHeight(), 1200);
        ASSERT_NE(rig.checkedSize(), nullptr);
        EXPECT_EQ(rig.checkedSize()->toolTip(),
                  QString("%1*%2").arg(c.expected.width()).arg(c.expected.height()));
        EXPECT_EQ(rig.opened, QList<QByteArray>({"Virtual Microscope"}));
    }
}

TEST(LiveConnection, DeviceLossReturnsToWaitingAndPluggingBackReconnects) {
    Rig rig;
    const int id = rig.addMicroscope();
    rig.live->StartButtonClick();
    ASSERT_TRUE(rig.live->connected());
    CaptureDevice* first = rig.live->Capture();

    rig.registry->unplug(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.losses == 1; }, 5000));
    EXPECT_NE(rig.live->Capture(), first);
    EXPECT_FALSE(rig.live->connected());
    EXPECT_TRUE(rig.panel2->isVisible());
    EXPECT_TRUE(rig.timer2.isActive());

    rig.live->Timer2Timer(); // still unplugged
    EXPECT_FALSE(rig.live->connected());
    rig.registry->plug(id);
    rig.live->Timer2Timer();
    EXPECT_TRUE(rig.live->connected());
    EXPECT_FALSE(rig.panel2->isVisible());
    EXPECT_EQ(rig.opened.size(), 2); // every attempt that finds the device opens the button
}

TEST(LiveConnection, SnapshotButtonAsksForAPhoto) {
    Rig rig;
    const int id = rig.addMicroscope();
    rig.live->StartButtonClick();
    rig.registry->pressSnapshotButton(id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.photos == 1; }, 5000));
    EXPECT_TRUE(rig.live->connected());
}

TEST(LiveConnection, AButtonThatCannotBeReadIsReportedAtEachStartAndTakesNoPhotos) {
    Rig rig;
    VirtualDeviceDescription microscope = VirtualDeviceDescription::defaultMicroscope();
    microscope.buttonUnreadable = true;
    const int id = rig.registry->addDevice(microscope);
    rig.live->StartButtonClick();
    ASSERT_TRUE(rig.live->connected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.unreadable > 0; }, 5000));
    const int afterConnecting = rig.unreadable;
    rig.live->ReconnectAtSize(320, 240);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.unreadable == afterConnecting + 1; }, 5000));
    rig.registry->pressSnapshotButton(id);
    QTest::qWait(200);
    EXPECT_EQ(rig.photos, 0);
    EXPECT_TRUE(rig.live->connected());

    Rig readable;
    readable.addMicroscope();
    readable.live->StartButtonClick();
    ASSERT_TRUE(readable.live->connected());
    QTest::qWait(200);
    EXPECT_EQ(readable.unreadable, 0);
}

TEST(LiveConnection, ConnectFailureAndUnusableSelection) {
    {
        Rig rig;
        const int id = rig.addMicroscope();
        rig.registry->setConnectFails(id, true);
        rig.live->StartButtonClick();
        EXPECT_FALSE(rig.live->connected());
        EXPECT_TRUE(rig.panel2->isVisible());
        EXPECT_EQ(rig.opened.size(), 1); // the button was opened before the graph failed
    }
    Rig never(3);
    never.addMicroscope();
    never.live->StartButtonClick();
    EXPECT_FALSE(never.live->connected());
    EXPECT_TRUE(never.panel2->isVisible());
}
