#include "VividNode.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

const char* const driverFolder = "/sys/bus/platform/drivers/vivid";

int xioctl(int fd, unsigned long request, void* arg) {
    int result;
    do {
        result = ioctl(fd, request, arg);
    } while (result < 0 && errno == EINTR);
    return result;
}

QString fourccText(quint32 code) {
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QLatin1Char(char((code >> (8 * i)) & 0x7f));
    text = text.trimmed();
    // The high bit marks the big-endian twin of a format.
    return code & (1u << 31) ? text + "-BE" : text;
}

quint32 fourccCode(QString text) {
    const bool bigEndian = text.endsWith("-BE");
    if (bigEndian)
        text.chop(3);
    const QByteArray bytes = text.toLatin1().leftJustified(4, ' ', true);
    const quint32 code = v4l2_fourcc(bytes[0], bytes[1], bytes[2], bytes[3]);
    return bigEndian ? code | (1u << 31) : code;
}

bool writeSysfs(const QString& path, const QString& value) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    return file.write(value.toLatin1()) == value.size();
}

} // namespace

QString VividNode::findPath() {
    QStringList nodes = QDir("/dev").entryList({"video*"}, QDir::System);
    std::sort(nodes.begin(), nodes.end(), [](const QString& a, const QString& b) {
        return a.mid(5).toInt() < b.mid(5).toInt();
    });
    for (const QString& name : nodes) {
        const QString path = "/dev/" + name;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        if (fd < 0)
            continue;
        v4l2_capability caps{};
        const bool isVivid = xioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 &&
                             std::strcmp(reinterpret_cast<const char*>(caps.driver), "vivid") == 0;
        ::close(fd);
        if (isVivid)
            return path;
    }
    return {};
}

VividNode::VividNode(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0)
        openErrno_ = errno;
}

VividNode::~VividNode() {
    if (fd_ >= 0)
        ::close(fd_);
}

QString VividNode::card() const {
    v4l2_capability caps{};
    if (xioctl(fd_, VIDIOC_QUERYCAP, &caps) < 0)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(caps.card));
}

QStringList VividNode::pixelFormats() const {
    QStringList formats;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (desc.index = 0; xioctl(fd_, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index)
        formats << fourccText(desc.pixelformat);
    return formats;
}

QList<QSize> VividNode::frameSizes(const QString& fourcc) const {
    QList<QSize> sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = fourccCode(fourcc);
    for (size.index = 0; xioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
            return {};
        sizes << QSize(int(size.discrete.width), int(size.discrete.height));
    }
    return sizes;
}

QList<v4l2_fract> VividNode::frameIntervals(const QString& fourcc, QSize size) const {
    QList<v4l2_fract> intervals;
    v4l2_frmivalenum interval{};
    interval.pixel_format = fourccCode(fourcc);
    interval.width = quint32(size.width());
    interval.height = quint32(size.height());
    for (interval.index = 0; xioctl(fd_, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0;
         ++interval.index) {
        if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE)
            return {};
        intervals << interval.discrete;
    }
    return intervals;
}

v4l2_fract VividNode::timePerFrame() const {
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_, VIDIOC_G_PARM, &parm) < 0)
        return {0, 0};
    return parm.parm.capture.timeperframe;
}

bool VividNode::setTimePerFrame(v4l2_fract interval) {
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parm.parm.capture.timeperframe = interval;
    return xioctl(fd_, VIDIOC_S_PARM, &parm) == 0;
}

QStringList VividNode::inputNames() const {
    QStringList names;
    v4l2_input input{};
    for (input.index = 0; xioctl(fd_, VIDIOC_ENUMINPUT, &input) == 0; ++input.index)
        names << QString::fromUtf8(reinterpret_cast<const char*>(input.name));
    return names;
}

int VividNode::currentInput() const {
    int index = -1;
    return xioctl(fd_, VIDIOC_G_INPUT, &index) == 0 ? index : -1;
}

std::optional<quint32> VividNode::controlId(const QString& name) const {
    v4l2_query_ext_ctrl query{};
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    while (xioctl(fd_, VIDIOC_QUERY_EXT_CTRL, &query) == 0) {
        if (QString::fromUtf8(query.name) == name)
            return query.id;
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    }
    return std::nullopt;
}

QList<VividNode::Control> VividNode::controls(quint32 controlClass) const {
    QList<Control> list;
    v4l2_query_ext_ctrl query{};
    query.id = controlClass | V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    while (xioctl(fd_, VIDIOC_QUERY_EXT_CTRL, &query) == 0 &&
           V4L2_CTRL_ID2CLASS(query.id) == controlClass) {
        list << Control{query.id,          QString::fromUtf8(query.name),
                        query.type,        query.flags,
                        query.minimum,     query.maximum,
                        qint64(query.step)};
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    }
    return list;
}

QList<QPair<qint64, QString>> VividNode::menuItems(const Control& control) const {
    QList<QPair<qint64, QString>> items;
    for (qint64 index = control.minimum; index <= control.maximum; ++index) {
        v4l2_querymenu menu{};
        menu.id = control.id;
        menu.index = quint32(index);
        if (xioctl(fd_, VIDIOC_QUERYMENU, &menu) != 0)
            continue;
        items << QPair<qint64, QString>(
            index, control.type == V4L2_CTRL_TYPE_INTEGER_MENU
                       ? QString::number(menu.value)
                       : QString::fromUtf8(reinterpret_cast<const char*>(menu.name)));
    }
    return items;
}

std::optional<qint32> VividNode::controlValue(const QString& name) const {
    const std::optional<quint32> id = controlId(name);
    if (!id)
        return std::nullopt;
    v4l2_control control{};
    control.id = *id;
    if (xioctl(fd_, VIDIOC_G_CTRL, &control) != 0)
        return std::nullopt;
    return control.value;
}

bool VividNode::setControl(const QString& name, int value) {
    const std::optional<quint32> id = controlId(name);
    if (!id)
        return false;
    v4l2_control control{};
    control.id = *id;
    control.value = value;
    return xioctl(fd_, VIDIOC_S_CTRL, &control) == 0;
}

bool VividNode::pressButton(const QString& name) {
    return setControl(name, 1);
}

QString VividNode::unbind() {
    const QStringList devices =
        QDir(driverFolder).entryList({"vivid.*"}, QDir::AllEntries | QDir::System);
    if (devices.isEmpty())
        return {};
    const QString device = devices.first();
    return writeSysfs(QString(driverFolder) + "/unbind", device) ? device : QString();
}

bool VividNode::bind(const QString& device) {
    return writeSysfs(QString(driverFolder) + "/bind", device);
}
