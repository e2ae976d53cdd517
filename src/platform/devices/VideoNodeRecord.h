#pragma once

#include "platform/devices/ImagingDevice.h"

#include <QList>
#include <QMap>
#include <QString>

// What udev and the driver tell about one video device node, gathered before any decision, so
// that the rules that make imaging devices from it are pure and testable.
struct VideoNodeRecord {
    enum class Bus { Usb, Pci, Other };

    QString devnode;      // "/dev/video0"
    bool capture = false; // the node captures video
    QString cardName;     // the driver's card name (as the capture input list shows it)
    Bus bus = Bus::Other;
    QString parentPath; // the sysfs path of the USB or PCI device, or of the nearest parent
    // sysfs attributes of that parent: for USB idVendor, idProduct, bcdDevice, product;
    // for PCI vendor, device, subsystem_vendor, subsystem_device, revision.
    QMap<QString, QString> attributes;
    QString model;  // udev ID_MODEL_FROM_DATABASE, else ID_MODEL with '_' as spaces
    QString driver; // the driver of the nearest parent that has one, e.g. "uvcvideo"
};

// The imaging device of a capture node: hardware identity from the parent (USB or PCI form,
// else ROOT\<DRIVER>), description from the USB product (else the model, else the card name),
// friendly name from the card name.
ImagingDevice imagingDeviceOf(const VideoNodeRecord& node);

// The imaging devices of a set of nodes in their order: capture nodes only, one device per
// parent (its first capture node).
QList<ImagingDevice> imagingDevicesOf(const QList<VideoNodeRecord>& nodes);
