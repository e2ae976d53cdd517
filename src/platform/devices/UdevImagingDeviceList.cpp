#include "platform/devices/UdevImagingDeviceList.h"

#include "platform/capture/UdevPtr.h"
#include "platform/capture/v4l2/V4l2NodeScanner.h"

#include <QFile>
#include <algorithm>
#include <libudev.h>
#include <memory>

namespace {

QString text(const char* s) {
    return s ? QString::fromUtf8(s).trimmed() : QString();
}

QString property(udev_device* d, const char* key) {
    return text(udev_device_get_property_value(d, key));
}

QString attribute(udev_device* d, const char* key) {
    return text(udev_device_get_sysattr_value(d, key));
}

int nodeNumber(const QString& sysname) {
    bool ok = false;
    const int n = sysname.mid(5).toInt(&ok);
    return ok ? n : INT_MAX;
}

VideoNodeRecord recordOf(udev_device* video) {
    VideoNodeRecord r;
    r.devnode = text(udev_device_get_devnode(video));
    if (const auto node = V4l2NodeScanner::probe(r.devnode)) {
        r.capture = node->capture;
        r.cardName = node->card;
    } else {
        // Not openable by us (permissions): what udev's v4l_id found out.
        r.capture = property(video, "ID_V4L_CAPABILITIES").contains(QLatin1String(":capture:"));
    }
    if (r.cardName.isEmpty())
        r.cardName = property(video, "ID_V4L_PRODUCT");
    if (r.cardName.isEmpty())
        r.cardName = attribute(video, "name");
    r.model = property(video, "ID_MODEL_FROM_DATABASE");
    if (r.model.isEmpty())
        r.model = property(video, "ID_MODEL").replace(QLatin1Char('_'), QLatin1Char(' '));
    for (udev_device* p = udev_device_get_parent(video); p && r.driver.isEmpty();
         p = udev_device_get_parent(p))
        r.driver = text(udev_device_get_driver(p));

    if (udev_device* usb =
            udev_device_get_parent_with_subsystem_devtype(video, "usb", "usb_device")) {
        r.bus = VideoNodeRecord::Bus::Usb;
        r.parentPath = text(udev_device_get_syspath(usb));
        for (const char* key : {"idVendor", "idProduct", "bcdDevice", "product"})
            r.attributes.insert(QString::fromLatin1(key), attribute(usb, key));
    } else if (udev_device* pci =
                   udev_device_get_parent_with_subsystem_devtype(video, "pci", nullptr)) {
        r.bus = VideoNodeRecord::Bus::Pci;
        r.parentPath = text(udev_device_get_syspath(pci));
        for (const char* key :
             {"vendor", "device", "subsystem_vendor", "subsystem_device", "revision"})
            r.attributes.insert(QString::fromLatin1(key), attribute(pci, key));
    } else if (udev_device* parent = udev_device_get_parent(video)) {
        r.parentPath = text(udev_device_get_syspath(parent));
    }
    return r;
}

} // namespace

QList<VideoNodeRecord> UdevImagingDeviceList::scanNodes(bool* ok) {
    if (ok)
        *ok = false;
    UdevPtr<udev> context(udev_new());
    if (!context)
        return {};
    UdevPtr<udev_enumerate> videos(udev_enumerate_new(context.get()));
    if (!videos)
        return {};
    udev_enumerate_add_match_subsystem(videos.get(), "video4linux");
    if (udev_enumerate_scan_devices(videos.get()) < 0)
        return {};
    QList<QPair<int, VideoNodeRecord>> numbered;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(videos.get())) {
        UdevPtr<udev_device> video(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!video)
            continue;
        const QString sysname = text(udev_device_get_sysname(video.get()));
        if (!sysname.startsWith(QLatin1String("video")) || !udev_device_get_devnode(video.get()))
            continue;
        numbered.append({nodeNumber(sysname), recordOf(video.get())});
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<VideoNodeRecord> records;
    for (const auto& n : numbered)
        records.append(n.second);
    if (ok)
        *ok = true;
    return records;
}

ImagingDeviceList::Snapshot UdevImagingDeviceList::collect() {
    Snapshot snapshot;
    bool ok = false;
    const QList<VideoNodeRecord> nodes = scanNodes(&ok);
    if (!ok) {
        snapshot.openError = InvalidData;
        return snapshot;
    }
    snapshot.devices = imagingDevicesOf(nodes);
    return snapshot;
}
