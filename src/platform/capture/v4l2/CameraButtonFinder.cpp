#include "platform/capture/v4l2/CameraButtonFinder.h"

#include "platform/capture/UdevPtr.h"

#include <QFile>
#include <QList>
#include <libudev.h>
#include <linux/input.h>
#include <sys/stat.h>

namespace {

// Whether the evdev device reports KEY_CAMERA: its keys are an attribute of the input device
// above it.
bool reportsCameraKey(udev_device* eventDevice) {
    // Borrowed: owned by eventDevice.
    udev_device* input =
        udev_device_get_parent_with_subsystem_devtype(eventDevice, "input", nullptr);
    const char* keys = input ? udev_device_get_sysattr_value(input, "capabilities/key") : nullptr;
    return keys && CameraButtonFinder::bitmapHasKey(QByteArray(keys), KEY_CAMERA);
}

UdevPtr<udev_device> charDevice(udev* context, const QString& nodePath) {
    struct stat info {};
    if (::stat(QFile::encodeName(nodePath).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return nullptr;
    return UdevPtr<udev_device>(udev_device_new_from_devnum(context, 'c', info.st_rdev));
}

} // namespace

bool CameraButtonFinder::bitmapHasKey(const QByteArray& bitmap, int key, int wordBits) {
    if (key < 0 || wordBits <= 0 || wordBits > 64)
        return false;
    const QList<QByteArray> words = bitmap.trimmed().split(' ');
    const qsizetype index = words.size() - 1 - key / wordBits;
    if (index < 0)
        return false;
    bool ok = false;
    const qulonglong word = words[index].toULongLong(&ok, 16);
    return ok && (word >> (key % wordBits)) & 1;
}

bool CameraButtonFinder::hasCameraKey(const QString& eventNodePath) {
    UdevPtr<udev> context(udev_new());
    if (!context)
        return false;
    const UdevPtr<udev_device> device = charDevice(context.get(), eventNodePath);
    return device && reportsCameraKey(device.get());
}

QString CameraButtonFinder::find(const QString& videoNodePath) {
    UdevPtr<udev> context(udev_new());
    if (!context)
        return {};
    const UdevPtr<udev_device> video = charDevice(context.get(), videoNodePath);
    if (!video)
        return {};
    // Borrowed: owned by video.
    udev_device* usb =
        udev_device_get_parent_with_subsystem_devtype(video.get(), "usb", "usb_device");
    if (!usb)
        return {};
    UdevPtr<udev_enumerate> inputs(udev_enumerate_new(context.get()));
    if (!inputs)
        return {};
    udev_enumerate_add_match_subsystem(inputs.get(), "input");
    udev_enumerate_add_match_parent(inputs.get(), usb);
    udev_enumerate_scan_devices(inputs.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(inputs.get())) {
        UdevPtr<udev_device> input(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!input)
            continue;
        const char* node = udev_device_get_devnode(input.get());
        const char* sysname = udev_device_get_sysname(input.get());
        if (!node || !sysname || qstrncmp(sysname, "event", 5) != 0)
            continue;
        if (reportsCameraKey(input.get()))
            return QFile::decodeName(node);
    }
    return {};
}
