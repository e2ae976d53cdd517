#include "platform/devices/VideoNodeRecord.h"

#include "platform/devices/HardwareIdentity.h"

#include <QSet>

ImagingDevice imagingDeviceOf(const VideoNodeRecord& node) {
    const auto& a = node.attributes;
    ImagingDevice device;
    switch (node.bus) {
    case VideoNodeRecord::Bus::Usb:
        device.hardwareId =
            HardwareIdentity::usb(a.value("idVendor"), a.value("idProduct"), a.value("bcdDevice"));
        break;
    case VideoNodeRecord::Bus::Pci:
        device.hardwareId =
            HardwareIdentity::pci(a.value("vendor"), a.value("device"), a.value("subsystem_vendor"),
                                  a.value("subsystem_device"), a.value("revision"));
        break;
    case VideoNodeRecord::Bus::Other:
        device.hardwareId = HardwareIdentity::root(node.driver);
        break;
    }
    const QString product = a.value("product").trimmed();
    device.description = !product.isEmpty()                ? product
                         : !node.model.trimmed().isEmpty() ? node.model.trimmed()
                                                           : node.cardName;
    device.friendlyName = node.cardName;
    return device;
}

QList<ImagingDevice> imagingDevicesOf(const QList<VideoNodeRecord>& nodes) {
    QList<ImagingDevice> devices;
    QSet<QString> parents;
    for (const VideoNodeRecord& node : nodes) {
        if (!node.capture)
            continue;
        // A camera may have several capture nodes; it is one device.
        const QString parent = node.parentPath.isEmpty() ? node.devnode : node.parentPath;
        if (parents.contains(parent))
            continue;
        parents.insert(parent);
        devices.append(imagingDeviceOf(node));
    }
    return devices;
}
