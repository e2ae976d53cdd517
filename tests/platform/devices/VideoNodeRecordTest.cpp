#include "platform/devices/VideoNodeRecord.h"

#include "platform/capture/QStringPrinter.h"
#include "platform/devices/HardwareIdentity.h"

#include <gtest/gtest.h>

TEST(HardwareIdentity, UsesTheUpperCaseHexFormOfDeviceSetup) {
    const struct {
        QString built;
        const char* expected;
    } cases[] = {
        {HardwareIdentity::usb("0ac8", "3420", "0100"), "USB\\VID_0AC8&PID_3420&REV_0100"},
        {HardwareIdentity::usb("c45", "6353", "1"), "USB\\VID_0C45&PID_6353&REV_0001"},
        {HardwareIdentity::usb(" 0603\n", "0x8612", "0X0a1b"), "USB\\VID_0603&PID_8612&REV_0A1B"},
        {HardwareIdentity::usb("", "zz", "0100"), "USB\\VID_0000&PID_0000&REV_0100"},
        {HardwareIdentity::pci("0x14f1", "0x8800", "0x0070", "0x6902", "0x05"),
         "PCI\\VEN_14F1&DEV_8800&SUBSYS_69020070&REV_05"},
        {HardwareIdentity::root("vivid"), "ROOT\\VIVID"},
        {HardwareIdentity::root(""), "ROOT\\UNKNOWN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, QString::fromLatin1(c.expected));
}

namespace {

VideoNodeRecord usbNode(const char* devnode, const char* card, bool capture, const char* parent,
                        const char* product) {
    VideoNodeRecord r;
    r.devnode = devnode;
    r.capture = capture;
    r.cardName = card;
    r.bus = VideoNodeRecord::Bus::Usb;
    r.parentPath = parent;
    r.driver = "uvcvideo";
    r.attributes = {
        {"idVendor", "0ac8"}, {"idProduct", "3420"}, {"bcdDevice", "0100"}, {"product", product}};
    return r;
}

} // namespace

TEST(VideoNodeRecord, OneImagingDevicePerCameraWithItsTexts) {
    // A UVC camera: capture node and metadata node, plus a second capture node of the same camera.
    VideoNodeRecord microscope = usbNode("/dev/video0", "USB2.0 Camera", true,
                                         "/sys/devices/pci0000:00/usb1/1-2", "USB Microscope");
    VideoNodeRecord metadata = microscope;
    metadata.devnode = "/dev/video1";
    metadata.capture = false;
    VideoNodeRecord second = microscope;
    second.devnode = "/dev/video2";
    // A camera without a product string: the model from the hardware database describes it.
    VideoNodeRecord unnamed = usbNode("/dev/video3", "UVC Camera (046d:0825)", true,
                                      "/sys/devices/pci0000:00/usb1/1-3", "");
    unnamed.attributes["idVendor"] = "046d";
    unnamed.attributes["idProduct"] = "0825";
    unnamed.model = "Webcam C270";
    VideoNodeRecord card;
    card.devnode = "/dev/video4";
    card.capture = true;
    card.cardName = "Hauppauge WinTV";
    card.bus = VideoNodeRecord::Bus::Pci;
    card.parentPath = "/sys/devices/pci0000:00/0000:00:1c.0";
    card.attributes = {{"vendor", "0x14f1"},
                       {"device", "0x8800"},
                       {"subsystem_vendor", "0x0070"},
                       {"subsystem_device", "0x6902"},
                       {"revision", "0x05"}};
    VideoNodeRecord vivid;
    vivid.devnode = "/dev/video5";
    vivid.capture = true;
    vivid.cardName = "vivid";
    vivid.parentPath = "/sys/devices/platform/vivid.0";
    vivid.driver = "vivid";

    const QList<ImagingDevice> devices =
        imagingDevicesOf({microscope, metadata, second, unnamed, card, vivid});
    const QList<ImagingDevice> expected = {
        {"USB\\VID_0AC8&PID_3420&REV_0100", "USB Microscope", "USB2.0 Camera"},
        {"USB\\VID_046D&PID_0825&REV_0100", "Webcam C270", "UVC Camera (046d:0825)"},
        {"PCI\\VEN_14F1&DEV_8800&SUBSYS_69020070&REV_05", "Hauppauge WinTV", "Hauppauge WinTV"},
        {"ROOT\\VIVID", "vivid", "vivid"},
    };
    ASSERT_EQ(devices.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(devices[i].hardwareId, expected[i].hardwareId) << i;
        EXPECT_EQ(devices[i].description, expected[i].description) << i;
        EXPECT_EQ(devices[i].friendlyName, expected[i].friendlyName) << i;
    }
}
