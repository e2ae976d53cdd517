#include "UinputButton.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int xioctl(int fd, unsigned long request, unsigned long arg) {
    int result;
    do {
        result = ioctl(fd, request, arg);
    } while (result < 0 && errno == EINTR);
    return result;
}

QString errnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

UinputButton::UinputButton() {
    const int fd = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = errnoText("/dev/uinput");
        return;
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    std::strncpy(setup.name, "vivid test button", UINPUT_MAX_NAME_SIZE - 1);
    if (xioctl(fd, UI_SET_EVBIT, EV_KEY) < 0 || xioctl(fd, UI_SET_KEYBIT, KEY_CAMERA) < 0 ||
        xioctl(fd, UI_SET_KEYBIT, KEY_A) < 0) {
        error_ = errnoText("UI_SET_KEYBIT");
    } else if (ioctl(fd, UI_DEV_SETUP, &setup) < 0) {
        error_ = errnoText("UI_DEV_SETUP");
    } else if (xioctl(fd, UI_DEV_CREATE, 0) < 0) {
        error_ = errnoText("UI_DEV_CREATE");
    } else {
        fd_ = fd;
        return;
    }
    ::close(fd);
}

UinputButton::~UinputButton() {
    destroy();
}

QString UinputButton::eventNode() const {
    if (fd_ < 0)
        return {};
    char sysname[64] = {};
    if (ioctl(fd_, UI_GET_SYSNAME(sizeof sysname - 1), sysname) < 0)
        return {};
    // The evdev handler attaches while the device is created; its node is eventN beside it.
    const QStringList events = QDir(QStringLiteral("/sys/class/input/") + QLatin1String(sysname))
                                   .entryList({QStringLiteral("event*")}, QDir::Dirs);
    if (events.isEmpty())
        return {};
    const QString path = QStringLiteral("/dev/input/") + events.first();
    // devtmpfs makes the node while the device is added; the wait only covers a slow machine.
    for (int i = 0; i < 100 && !QFile::exists(path); ++i)
        QThread::msleep(50);
    return QFile::exists(path) ? path : QString();
}

bool UinputButton::send(int code, int value) {
    if (fd_ < 0)
        return false;
    input_event events[2] = {};
    events[0].type = EV_KEY;
    events[0].code = quint16(code);
    events[0].value = value;
    events[1].type = EV_SYN;
    events[1].code = SYN_REPORT;
    ssize_t written;
    do {
        written = ::write(fd_, events, sizeof events);
    } while (written < 0 && errno == EINTR);
    return written == ssize_t(sizeof events);
}

void UinputButton::destroy() {
    if (fd_ < 0)
        return;
    xioctl(fd_, UI_DEV_DESTROY, 0);
    ::close(fd_);
    fd_ = -1;
}
