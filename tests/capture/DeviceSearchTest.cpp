#include "capture/DeviceSearch.h"

#include "platform/capture/VideoInputList.h"
#include "platform/devices/ImagingDeviceList.h"

#include <gtest/gtest.h>

namespace {

class FixedDeviceList : public ImagingDeviceList {
public:
    explicit FixedDeviceList(QList<ImagingDevice> devices, quint32 openError = NoError)
        : devices_(std::move(devices))
        , openError_(openError) {}
    QString kind() const override { return QStringLiteral("fixed"); }

protected:
    Snapshot collect() override { return {devices_, openError_, NoMoreItems}; }

private:
    QList<ImagingDevice> devices_;
    quint32 openError_;
};

ImagingDevice device(const char* id, const char* description, const char* name) {
    return {QLatin1String(id), QLatin1String(description), QLatin1String(name)};
}

} // namespace

TEST(DeviceSearch, FriendlyNameAndIdentityRules) {
    const VideoInputList inputs({"Other", "Scope", "PC Cam", "USB PC Camera1234", "Camera"});
    struct Case {
        const char* what;
        ImagingDevice dev;
        int expected;
    } cases[] = {
        {"identity in small letters", device("usb\\vid_0ac8&pid_c453&rev_0100", "Scope", ""), 1},
        {"last identity", device("USB\\VID_0C45&PID_6353", "x", "Camera"), 4},
        {"a piece of the wanted name", device("PCI\\VEN_1", "x", "PC Cam"), 2},
        {"longer than the wanted name", device("PCI\\VEN_1", "x", "USB PC Camera1234"), -1},
        {"other letter case", device("PCI\\VEN_1", "x", "usb pc camera123"), -1},
        {"unknown identity", device("USB\\VID_1234&PID_5678", "Scope", "Scope"), -1},
        {"description first, then name", device("USB\\VID_0603&PID_8612", "nowhere", "camera"), 4},
    };
    for (const Case& c : cases) {
        FixedDeviceList list({c.dev});
        EXPECT_EQ(DeviceSearch::FindDeviceByHardware(list, inputs), c.expected) << c.what;
    }
}

TEST(DeviceSearch, OnlyTheFirstMatchingDeviceIsTried) {
    const VideoInputList inputs({"Second Scope"});
    FixedDeviceList list({device("USB\\VID_0AC8&PID_3420", "First", "First"),
                          device("USB\\VID_0AC8&PID_3420", "Second Scope", "Second Scope")});
    EXPECT_EQ(DeviceSearch::FindDeviceByHardware(list, inputs), -1);
}

TEST(DeviceSearch, AFailedListFindsNothing) {
    const VideoInputList inputs({"Scope"});
    FixedDeviceList broken({device("USB\\VID_0AC8&PID_3420", "Scope", "Scope")}, 13);
    EXPECT_EQ(DeviceSearch::FindDeviceByHardware(broken, inputs), -1);
}

TEST(DeviceSearch, SelectionRule) {
    const VideoInputList inputs({"usb 2860 device", "wdm 2861 CAPTURE", "Microscope"});
    FixedDeviceList list({device("USB\\VID_0C45&PID_6353&REV_0001", "Microscope", "")});
    FixedDeviceList none({});
    struct Case {
        int selection;
        ImagingDeviceList* list;
        int expected;
    } cases[] = {
        {0, &list, 2},   {1, &list, 2},  {2, &list, 1}, {3, &list, -1},
        {-1, &list, -1}, {0, &none, -1}, {1, &none, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceSearch::FindDevice(c.selection, *c.list, inputs), c.expected)
            << c.selection;
    EXPECT_EQ(DeviceSearch::FindDeviceByName(VideoInputList({"x", "USB 2860 Device"})), 1);
}
