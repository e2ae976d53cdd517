#include "platform/capture/v4l2/V4l2NodeScanner.h"

#include <QDir>
#include <cstring>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <unistd.h>

namespace {

QString fixedText(const __u8* text, size_t size) {
    const char* s = reinterpret_cast<const char*>(text);
    return QString::fromUtf8(s, qsizetype(strnlen(s, size))).trimmed();
}

} // namespace

QStringList V4l2NodeScanner::nodePaths(const QString& folder) {
    QList<QPair<int, QString>> numbered;
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("video*")}, QDir::System | QDir::Files);
    for (const QString& name : names) {
        bool isNumber = false;
        const int n = name.mid(5).toInt(&isNumber);
        if (isNumber)
            numbered.append({n, QDir(folder).filePath(name)});
    }
    std::sort(numbered.begin(), numbered.end());
    QStringList paths;
    for (const auto& entry : numbered)
        paths.append(entry.second);
    return paths;
}

std::optional<V4l2NodeScanner::Node> V4l2NodeScanner::probe(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    v4l2_capability cap{};
    const int result = v4l2_ioctl(fd, VIDIOC_QUERYCAP, &cap);
    ::close(fd);
    if (result < 0)
        return std::nullopt;
    const __u32 caps =
        (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    Node node;
    node.path = path;
    node.card = fixedText(cap.card, sizeof cap.card);
    node.driver = fixedText(cap.driver, sizeof cap.driver);
    node.busInfo = fixedText(cap.bus_info, sizeof cap.bus_info);
    node.capture = (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
    return node;
}
