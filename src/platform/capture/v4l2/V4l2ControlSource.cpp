#include "platform/capture/v4l2/V4l2ControlSource.h"

#include <cstring>
#include <linux/videodev2.h>

namespace {

struct Query {
    quint32 id;
    quint32 type;
    QString name;
    qint64 minimum, maximum, step, defaultValue;
    quint32 flags;
};

QString fixedText(const char* text, size_t size) {
    return QString::fromUtf8(text, qsizetype(strnlen(text, size)));
}

// The next control after id; VIDIOC_QUERY_EXT_CTRL where the driver has it, else VIDIOC_QUERYCTRL.
bool queryNext(const V4l2Handle& handle, quint32 id, bool& extended, Query& out) {
    if (extended) {
        v4l2_query_ext_ctrl q{};
        q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
        if (handle.ioctl(VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
            out = {q.id,
                   q.type,
                   fixedText(q.name, sizeof q.name),
                   q.minimum,
                   q.maximum,
                   qint64(q.step),
                   q.default_value,
                   q.flags};
            return true;
        }
        if (errno != ENOTTY)
            return false;
        extended = false;
    }
    v4l2_queryctrl q{};
    q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
    if (handle.ioctl(VIDIOC_QUERYCTRL, &q) != 0)
        return false;
    out = {q.id,
           q.type,
           fixedText(reinterpret_cast<const char*>(q.name), sizeof q.name),
           q.minimum,
           q.maximum,
           q.step,
           q.default_value,
           q.flags};
    return true;
}

} // namespace

V4l2ControlSource::V4l2ControlSource(std::shared_ptr<V4l2Handle> handle, QString name)
    : handle_(std::move(handle))
    , name_(std::move(name)) {}

QList<CaptureControl> V4l2ControlSource::controls() {
    QList<CaptureControl> list;
    bool extended = true;
    Query q{};
    quint32 id = 0;
    // A driver that repeats an id would loop forever; a camera has far fewer controls than this.
    for (int guard = 0; guard < 1024 && queryNext(*handle_, id, extended, q); ++guard) {
        if (q.id <= id && id != 0)
            break;
        id = q.id;
        if (q.flags & V4L2_CTRL_FLAG_DISABLED)
            continue;
        CaptureControl c;
        c.id = q.id;
        c.name = q.name;
        c.minimum = q.minimum;
        c.maximum = q.maximum;
        c.step = q.step;
        c.defaultValue = q.defaultValue;
        c.readOnly = q.flags & V4L2_CTRL_FLAG_READ_ONLY;
        c.inactive = q.flags & (V4L2_CTRL_FLAG_INACTIVE | V4L2_CTRL_FLAG_GRABBED);
        switch (q.type) {
        case V4L2_CTRL_TYPE_INTEGER:
            c.type = CaptureControl::Type::Integer;
            break;
        case V4L2_CTRL_TYPE_BOOLEAN:
            c.type = CaptureControl::Type::Boolean;
            break;
        case V4L2_CTRL_TYPE_MENU:
        case V4L2_CTRL_TYPE_INTEGER_MENU:
            c.type = q.type == V4L2_CTRL_TYPE_MENU ? CaptureControl::Type::Menu
                                                   : CaptureControl::Type::IntegerMenu;
            for (qint64 index = q.minimum; index <= q.maximum && index - q.minimum < 256; ++index) {
                v4l2_querymenu m{};
                m.id = q.id;
                m.index = quint32(index);
                // Menus may have holes: entries the driver skips.
                if (handle_->ioctl(VIDIOC_QUERYMENU, &m) != 0)
                    continue;
                c.menuItems.append(
                    {index, q.type == V4L2_CTRL_TYPE_MENU
                                ? fixedText(reinterpret_cast<const char*>(m.name), sizeof m.name)
                                : QString::number(m.value)});
            }
            break;
        case V4L2_CTRL_TYPE_BUTTON:
            c.type = CaptureControl::Type::Button;
            break;
        case V4L2_CTRL_TYPE_CTRL_CLASS:
            c.type = CaptureControl::Type::Class;
            break;
        default:
            continue;
        }
        c.value = c.defaultValue;
        const bool readable = c.type != CaptureControl::Type::Button &&
                              c.type != CaptureControl::Type::Class &&
                              !(q.flags & V4L2_CTRL_FLAG_WRITE_ONLY);
        if (readable) {
            v4l2_control value{};
            value.id = q.id;
            if (handle_->ioctl(VIDIOC_G_CTRL, &value) == 0)
                c.value = value.value;
        }
        list.append(c);
    }
    return list;
}

bool V4l2ControlSource::setValue(quint32 id, qint64 value) {
    v4l2_control control{};
    control.id = id;
    control.value = qint32(value);
    return handle_->ioctl(VIDIOC_S_CTRL, &control) == 0;
}
