#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureFactory.h"
#include "platform/capture/QStringPrinter.h"
#include "platform/devices/ImagingDeviceListFactory.h"
#include "platform/devices/UdevImagingDeviceList.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QList<ImagingDevice> walk(ImagingDeviceList& list) {
    QList<ImagingDevice> devices;
    ImagingDevice d;
    for (int i = 0; list.device(i, d); ++i)
        devices.append(d);
    return devices;
}

} // namespace

TEST(ImagingDeviceList, VirtualDevicesFollowTheLastErrorConvention) {
    auto registry = VirtualDeviceRegistry::withDefaultMicroscope();
    VirtualDeviceDescription bridge;
    bridge.name = "WDM 2861 Capture";
    bridge.hardwareId = "USB\\VID_EB1A&PID_2861&REV_0100";
    bridge.description = "Capture Bridge";
    registry->addDevice(bridge);
    auto list = ImagingDeviceListFactory("virtual", registry).create();
    ASSERT_TRUE(list);

    ImagingDevice d;
    EXPECT_FALSE(list->device(0, d)) << "not open";
    ASSERT_TRUE(list->open());
    EXPECT_EQ(list->lastError(), ImagingDeviceList::NoError);
    const QList<ImagingDevice> expected = {
        {"USB\\VID_0AC8&PID_3420&REV_0100", "USB Video Device", "Virtual Microscope"},
        {"USB\\VID_EB1A&PID_2861&REV_0100", "Capture Bridge", "WDM 2861 Capture"},
    };
    EXPECT_EQ(walk(*list), expected);
    EXPECT_EQ(list->lastError(), ImagingDeviceList::NoMoreItems);
    ASSERT_TRUE(list->device(1, d));
    EXPECT_EQ(list->lastError(), ImagingDeviceList::NoError);
    list->close();

    // Errors a test can make the list report.
    const struct {
        quint32 openError, endError;
        bool opens;
        quint32 afterWalk;
    } cases[] = {{13, 259, false, 13}, {0, 1167, true, 1167}, {0, 259, true, 259}};
    for (const auto& c : cases) {
        registry->setDeviceListErrors(c.openError, c.endError);
        EXPECT_EQ(list->open(), c.opens);
        walk(*list);
        EXPECT_EQ(list->lastError(), c.afterWalk);
        list->close();
    }
}

TEST(ImagingDeviceList, UnplugRemovesTheDeviceFromBothListsOfASharedRegistry) {
    auto registry = VirtualDeviceRegistry::withDefaultMicroscope();
    const auto id = registry->pluggedDevices().first();
    const CaptureFactory captures("virtual", registry);
    const ImagingDeviceListFactory devices("virtual", captures.registry());
    auto list = devices.create();

    registry->unplug(id);
    ASSERT_TRUE(list->open());
    EXPECT_TRUE(walk(*list).isEmpty());
    EXPECT_EQ(list->lastError(), ImagingDeviceList::NoMoreItems);
    EXPECT_TRUE(captures.create()->VideoInputs().isEmpty());

    registry->plug(id);
    ASSERT_TRUE(list->open());
    EXPECT_EQ(walk(*list).size(), 1);
    EXPECT_EQ(captures.create()->VideoInputs().count(), 1);
}

TEST(ImagingDeviceList, FactoryKnowsItsBackends) {
    EXPECT_TRUE(ImagingDeviceListFactory("virtual").isValid());
    EXPECT_TRUE(ImagingDeviceListFactory("udev").isValid());
    EXPECT_FALSE(ImagingDeviceListFactory("setupapi").isValid());
    EXPECT_EQ(ImagingDeviceListFactory("setupapi").create(), nullptr);
    EXPECT_EQ(ImagingDeviceListFactory("udev").create()->kind(), "udev");
    auto list = ImagingDeviceListFactory("virtual").create();
    ASSERT_TRUE(list->open());
    EXPECT_EQ(walk(*list).size(), 1) << "the default microscope";
}

TEST(UdevImagingDeviceList, ThisMachineListsOnlyWellFormedDevices) {
    // Without cameras (as on a build machine) the walk ends at once with 259.
    UdevImagingDeviceList list;
    if (!list.open()) {
        EXPECT_EQ(list.lastError(), ImagingDeviceList::InvalidData);
        return;
    }
    const QList<ImagingDevice> devices = walk(list);
    EXPECT_EQ(list.lastError(), ImagingDeviceList::NoMoreItems);
    for (const ImagingDevice& d : devices) {
        EXPECT_TRUE(d.hardwareId.startsWith("USB\\VID_") || d.hardwareId.startsWith("PCI\\VEN_") ||
                    d.hardwareId.startsWith("ROOT\\"))
            << qPrintable(d.hardwareId);
        EXPECT_EQ(d.hardwareId, d.hardwareId.toUpper());
    }
    if (!QDir("/sys/class/video4linux").exists()) {
        EXPECT_TRUE(devices.isEmpty());
    }
}
