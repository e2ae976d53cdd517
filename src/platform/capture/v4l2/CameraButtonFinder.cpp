#include "platform/capture/v4l2/CameraButtonFinder.h"

#include "platform/capture/UdevPtr.h"

#include <QFile>
#include <fcntl.h>
#include <libudev.h>
#include <linux/input.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t LongBits = sizeof(unsigned long) * 8;

} // namespace

bool CameraButtonFinder::hasCameraKey(const QString& eventNodePath) {
    const int fd =
        ::open(QFile::encodeName(eventNodePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned long keys[(KEY_MAX + LongBits) / LongBits] = {};
    const bool known = ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0;
    ::close(fd);
    return known && (keys[KEY_CAMERA / LongBits] >> (KEY_CAMERA % LongBits)) & 1;
}

QString CameraButtonFinder::find(const QString& videoNodePath) {
    struct stat info {};
    if (::stat(QFile::encodeName(videoNodePath).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return {};
    UdevPtr<udev> context(udev_new());
    if (!context)
        return {};
    UdevPtr<udev_device> video(udev_device_new_from_devnum(context.get(), 'c', info.st_rdev));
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
        const QString path = QFile::decodeName(node);
        if (hasCameraKey(path))
            return path;
    }
    return {};
}
