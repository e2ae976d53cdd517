#include "platform/capture/v4l2/V4l2Stream.h"

#include "platform/capture/CaptureSink.h"
#include "platform/capture/v4l2/CameraButtonFinder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libv4l2.h>
#include <libv4lconvert.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int MaxSize = 16384;
// Consecutive wake-ups with an error flag but no buffer before the node counts as failed; keeps
// a misbehaving driver from spinning the thread.
constexpr int MaxEmptyErrorPolls = 10;

double rateOf(const v4l2_fract& interval) {
    return interval.numerator ? double(interval.denominator) / interval.numerator : 0.0;
}

QString errnoText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString V4l2Stream::fourccText(quint32 code) {
    QString text;
    for (int i = 0; i < 4; ++i)
        text.append(QChar(char((code >> (8 * i)) & 0x7f)));
    text = text.trimmed();
    // Bit 31 marks the big-endian twin of a format; its text must differ from the twin's.
    return (code & (1u << 31)) ? text + QStringLiteral("-BE") : text;
}

quint32 V4l2Stream::fourccCode(const QString& text) {
    const bool bigEndian = text.endsWith(QLatin1String("-BE"));
    const QString name = bigEndian ? text.chopped(3) : text;
    if (name.isEmpty() || name.size() > 4)
        return 0;
    const QByteArray bytes = name.toLatin1().leftJustified(4, ' ');
    const quint32 code = quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8 |
                         quint32(quint8(bytes[2])) << 16 | quint32(quint8(bytes[3])) << 24;
    return bigEndian ? code | (1u << 31) : code;
}

v4l2_fract V4l2Stream::chooseInterval(const QList<v4l2_frmivalenum>& offered) {
    const v4l2_fract preferred{1, __u32(PreferredFps)};
    if (offered.isEmpty())
        return preferred;
    if (offered.first().type != V4L2_FRMIVAL_TYPE_DISCRETE) {
        const auto& range = offered.first().stepwise;
        // min is the shortest interval, the fastest rate.
        if (rateOf(range.min) > 0 && rateOf(range.min) < PreferredFps)
            return range.min;
        if (rateOf(range.max) > PreferredFps)
            return range.max;
        return preferred;
    }
    const v4l2_frmivalenum* best = nullptr;
    const v4l2_frmivalenum* slowest = nullptr;
    for (const v4l2_frmivalenum& e : offered) {
        const double rate = rateOf(e.discrete);
        if (rate <= 0)
            continue;
        if (rate <= PreferredFps + 1e-6 && (!best || rate > rateOf(best->discrete)))
            best = &e;
        if (!slowest || rate < rateOf(slowest->discrete))
            slowest = &e;
    }
    if (best)
        return best->discrete;
    return slowest ? slowest->discrete : preferred;
}

std::unique_ptr<V4l2Stream> V4l2Stream::open(const QString& path, CaptureSink* sink, QString* error,
                                             const QString& buttonNode) {
    auto handle = V4l2Handle::open(path);
    if (!handle) {
        *error = QStringLiteral("%1: %2").arg(path, errnoText(errno));
        return nullptr;
    }
    v4l2_capability cap{};
    if (handle->ioctl(VIDIOC_QUERYCAP, &cap) != 0) {
        *error = QStringLiteral("%1: VIDIOC_QUERYCAP: %2").arg(path, errnoText(errno));
        return nullptr;
    }
    const __u32 caps =
        (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
        *error = QStringLiteral("%1: no streaming video capture").arg(path);
        return nullptr;
    }
    std::unique_ptr<V4l2Stream> stream(new V4l2Stream(std::move(handle), sink));
    const char* card = reinterpret_cast<const char*>(cap.card);
    stream->card_ = QString::fromUtf8(card, qsizetype(strnlen(card, sizeof cap.card)));
    stream->convert_ = v4lconvert_create(stream->handle_->fd());
    stream->wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (!stream->convert_ || stream->wakeFd_ < 0) {
        *error = QStringLiteral("%1: cannot set up the frame conversion").arg(path);
        return nullptr;
    }
    v4lconvert_set_fps(stream->convert_, int(PreferredFps));
    stream->enumerate();
    stream->buttonPath_ = buttonNode.isEmpty() ? CameraButtonFinder::find(path) : buttonNode;
    return stream;
}

V4l2Stream::V4l2Stream(std::shared_ptr<V4l2Handle> handle, CaptureSink* sink)
    : handle_(std::move(handle))
    , sink_(sink) {}

V4l2Stream::~V4l2Stream() {
    stop();
    if (convert_)
        v4lconvert_destroy(convert_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

bool V4l2Stream::fail(const QString& what) {
    error_ = QStringLiteral("%1: %2").arg(handle_->path(), what);
    return false;
}

QList<v4l2_frmivalenum> V4l2Stream::intervals(quint32 code, int width, int height) const {
    QList<v4l2_frmivalenum> list;
    for (quint32 i = 0; i < 64; ++i) {
        v4l2_frmivalenum e{};
        e.index = i;
        e.pixel_format = code;
        e.width = quint32(width);
        e.height = quint32(height);
        if (handle_->ioctl(VIDIOC_ENUM_FRAMEINTERVALS, &e) != 0)
            break;
        list.append(e);
        if (e.type != V4L2_FRMIVAL_TYPE_DISCRETE)
            break;
    }
    return list;
}

void V4l2Stream::enumerate() {
    formats_.clear();
    inputs_.clear();
    for (quint32 i = 0; i < 256; ++i) {
        v4l2_fmtdesc desc{};
        desc.index = i;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (handle_->ioctl(VIDIOC_ENUM_FMT, &desc) != 0)
            break;
        if (desc.flags & V4L2_FMT_FLAG_EMULATED)
            continue;
        const quint32 code = desc.pixelformat;
        const QString text = fourccText(code);
        bool sized = false;
        for (quint32 s = 0; s < 256; ++s) {
            v4l2_frmsizeenum size{};
            size.index = s;
            size.pixel_format = code;
            if (handle_->ioctl(VIDIOC_ENUM_FRAMESIZES, &size) != 0)
                break;
            sized = true;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                const int w = int(size.discrete.width), h = int(size.discrete.height);
                formats_.append(
                    VideoFormat::fixed(text, w, h, rateOf(chooseInterval(intervals(code, w, h)))));
                continue;
            }
            VideoFormat range;
            range.format = text;
            range.minWidth = int(size.stepwise.min_width);
            range.maxWidth = int(size.stepwise.max_width);
            range.minHeight = int(size.stepwise.min_height);
            range.maxHeight = int(size.stepwise.max_height);
            range.stepWidth = size.type == V4L2_FRMSIZE_TYPE_STEPWISE
                                  ? std::max(1, int(size.stepwise.step_width))
                                  : 1;
            range.stepHeight = size.type == V4L2_FRMSIZE_TYPE_STEPWISE
                                   ? std::max(1, int(size.stepwise.step_height))
                                   : 1;
            formats_.append(range);
            break;
        }
        if (sized)
            continue;
        // No size list: ask the driver for its smallest and largest frames of the format.
        v4l2_format small{}, large{};
        small.type = large.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        small.fmt.pix.pixelformat = large.fmt.pix.pixelformat = code;
        small.fmt.pix.width = small.fmt.pix.height = 1;
        large.fmt.pix.width = large.fmt.pix.height = MaxSize;
        if (handle_->ioctl(VIDIOC_TRY_FMT, &small) == 0 &&
            handle_->ioctl(VIDIOC_TRY_FMT, &large) == 0 && small.fmt.pix.pixelformat == code) {
            VideoFormat range;
            range.format = text;
            range.minWidth = int(small.fmt.pix.width);
            range.minHeight = int(small.fmt.pix.height);
            range.maxWidth = int(large.fmt.pix.width);
            range.maxHeight = int(large.fmt.pix.height);
            formats_.append(range);
            continue;
        }
        v4l2_format current{};
        current.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (handle_->ioctl(VIDIOC_G_FMT, &current) == 0 && current.fmt.pix.pixelformat == code)
            formats_.append(VideoFormat::fixed(text, int(current.fmt.pix.width),
                                               int(current.fmt.pix.height), 0));
    }
    for (quint32 i = 0; i < 64; ++i) {
        v4l2_input input{};
        input.index = i;
        if (handle_->ioctl(VIDIOC_ENUMINPUT, &input) != 0)
            break;
        const char* name = reinterpret_cast<const char*>(input.name);
        inputs_.append(QString::fromUtf8(name, qsizetype(strnlen(name, sizeof input.name))));
    }
}

bool V4l2Stream::setInput(int index) {
    if (streaming_)
        return fail(QStringLiteral("cannot change the input while streaming"));
    if (index < 0 || index >= inputs_.size())
        return false;
    int number = index;
    if (handle_->ioctl(VIDIOC_S_INPUT, &number) != 0)
        return fail(QStringLiteral("VIDIOC_S_INPUT: %1").arg(errnoText(errno)));
    // Formats and sizes belong to the input; the converter caches the formats too.
    v4lconvert_destroy(convert_);
    convert_ = v4lconvert_create(handle_->fd());
    if (!convert_)
        return fail(QStringLiteral("cannot set up the frame conversion"));
    v4lconvert_set_fps(convert_, int(PreferredFps));
    enumerate();
    if (formatSet_)
        return setFormat(requestedWidth_, requestedHeight_, QString());
    return true;
}

bool V4l2Stream::setFormat(int width, int height, const QString& format) {
    if (streaming_)
        return fail(QStringLiteral("cannot change the format while streaming"));
    error_.clear();
    v4l2_format source{};
    source.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    quint32 code = 0;
    if (!format.isEmpty()) {
        // Texts compare without regard to case; the code is the driver's own spelling.
        for (const VideoFormat& f : formats_) {
            if (f.format.compare(format.trimmed(), Qt::CaseInsensitive) == 0) {
                code = fourccCode(f.format);
                break;
            }
        }
        if (!code)
            return fail(QStringLiteral("no pixel format %1").arg(format));
    }
    if (width <= 0 || height <= 0) {
        if (handle_->ioctl(VIDIOC_G_FMT, &source) != 0)
            return fail(QStringLiteral("VIDIOC_G_FMT: %1").arg(errnoText(errno)));
        if (code)
            source.fmt.pix.pixelformat = code;
    } else if (code) {
        source.fmt.pix.width = quint32(width);
        source.fmt.pix.height = quint32(height);
        source.fmt.pix.pixelformat = code;
    } else {
        // libv4lconvert picks the native format it converts best at this size.
        v4l2_format target{};
        target.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        target.fmt.pix.width = quint32(width);
        target.fmt.pix.height = quint32(height);
        target.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
        target.fmt.pix.field = V4L2_FIELD_ANY;
        if (v4lconvert_try_format(convert_, &target, &source) != 0) {
            if (formats_.isEmpty())
                return fail(QStringLiteral("no pixel format to convert"));
            source = {};
            source.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            source.fmt.pix.width = quint32(width);
            source.fmt.pix.height = quint32(height);
            source.fmt.pix.pixelformat = fourccCode(formats_.first().format);
        }
    }
    source.fmt.pix.field = V4L2_FIELD_ANY;
    source.fmt.pix.bytesperline = 0;
    source.fmt.pix.sizeimage = 0;
    if (handle_->ioctl(VIDIOC_S_FMT, &source) != 0)
        return fail(QStringLiteral("VIDIOC_S_FMT: %1").arg(errnoText(errno)));
    if (source.fmt.pix.width == 0 || source.fmt.pix.height == 0 || source.fmt.pix.width > MaxSize ||
        source.fmt.pix.height > MaxSize)
        return fail(QStringLiteral("the driver answered an unusable frame size"));
    source_ = source;
    target_ = source;
    target_.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
    target_.fmt.pix.bytesperline = source.fmt.pix.width * 3;
    target_.fmt.pix.sizeimage = source.fmt.pix.width * source.fmt.pix.height * 3;
    converted_.assign(target_.fmt.pix.sizeimage, 0);
    requestedWidth_ = width;
    requestedHeight_ = height;
    setFrameRate();
    formatSet_ = true;
    return true;
}

void V4l2Stream::setFrameRate() {
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parm.parm.capture.timeperframe = chooseInterval(intervals(
        source_.fmt.pix.pixelformat, int(source_.fmt.pix.width), int(source_.fmt.pix.height)));
    // Drivers without frame rate control refuse; the stream then runs at their own rate.
    if (handle_->ioctl(VIDIOC_S_PARM, &parm) == 0)
        interval_ = parm.parm.capture.timeperframe;
    else
        interval_ = {0, 0};
}

bool V4l2Stream::currentFormat(int& width, int& height, QString& format) const {
    if (!formatSet_)
        return false;
    width = int(source_.fmt.pix.width);
    height = int(source_.fmt.pix.height);
    format = fourccText(source_.fmt.pix.pixelformat);
    return true;
}

bool V4l2Stream::start() {
    if (streaming_)
        return true;
    if (!formatSet_)
        return fail(QStringLiteral("no format set"));
    error_.clear();
    v4l2_requestbuffers request{};
    request.count = BufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    bool ok = handle_->ioctl(VIDIOC_REQBUFS, &request) == 0;
    if (!ok)
        fail(QStringLiteral("VIDIOC_REQBUFS: %1").arg(errnoText(errno)));
    else if (request.count < 2)
        ok = fail(QStringLiteral("the driver gave %1 buffers").arg(request.count));
    for (quint32 i = 0; ok && i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (handle_->ioctl(VIDIOC_QUERYBUF, &buffer) != 0) {
            ok = fail(QStringLiteral("VIDIOC_QUERYBUF: %1").arg(errnoText(errno)));
            break;
        }
        void* start = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED,
                                handle_->fd(), buffer.m.offset);
        if (start == MAP_FAILED) {
            ok = fail(QStringLiteral("mmap: %1").arg(errnoText(errno)));
            break;
        }
        buffers_.push_back({start, buffer.length});
        if (handle_->ioctl(VIDIOC_QBUF, &buffer) != 0) {
            ok = fail(QStringLiteral("VIDIOC_QBUF: %1").arg(errnoText(errno)));
            break;
        }
    }
    if (ok) {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (handle_->ioctl(VIDIOC_STREAMON, &type) != 0)
            ok = fail(QStringLiteral("VIDIOC_STREAMON: %1").arg(errnoText(errno)));
    }
    if (!ok) {
        releaseBuffers();
        reportLoss();
        return false;
    }
    eventfd_t drained;
    eventfd_read(wakeFd_, &drained);
    stopping_ = false;
    streaming_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void V4l2Stream::stop() {
    if (!streaming_)
        return;
    stopping_ = true;
    eventfd_write(wakeFd_, 1);
    if (thread_.joinable())
        thread_.join();
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Fails with ENODEV once the device is gone; the buffers are released either way.
    handle_->ioctl(VIDIOC_STREAMOFF, &type);
    releaseBuffers();
    streaming_ = false;
}

void V4l2Stream::releaseBuffers() {
    for (const Buffer& b : buffers_)
        v4l2_munmap(b.start, b.length);
    buffers_.clear();
    v4l2_requestbuffers request{};
    request.count = 0;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    handle_->ioctl(VIDIOC_REQBUFS, &request);
}

void V4l2Stream::reportLoss() {
    if (!lossReported_.exchange(true))
        sink_->queueEvent(CaptureSink::DeviceLost);
}

bool V4l2Stream::deliver(const v4l2_buffer& buffer) {
    if (buffer.index >= buffers_.size() || (buffer.flags & V4L2_BUF_FLAG_ERROR))
        return false;
    const Buffer& b = buffers_[buffer.index];
    const size_t used = buffer.bytesused ? std::min<size_t>(buffer.bytesused, b.length) : b.length;
    const int written =
        v4lconvert_convert(convert_, &source_, &target_, static_cast<unsigned char*>(b.start),
                           int(used), converted_.data(), int(converted_.size()));
    // A damaged compressed frame: skip it, the next one is likely whole.
    if (written < int(converted_.size()))
        return false;
    const int width = int(target_.fmt.pix.width);
    const int height = int(target_.fmt.pix.height);
    QImage& frame = sink_->frameBuffer(QSize(width, height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = converted_.data() + size_t(y) * size_t(width) * 3;
        auto* out = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = 0xff000000u | QRgb(in[2]) << 16 | QRgb(in[1]) << 8 | QRgb(in[0]);
    }
    sink_->publishFrame(buffer.sequence);
    return true;
}

void V4l2Stream::run() {
    const QByteArray node = QFile::encodeName(handle_->path());
    int button = buttonPath_.isEmpty() ? -1
                                       : ::open(QFile::encodeName(buttonPath_).constData(),
                                                O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (!buttonPath_.isEmpty() && button < 0 && (errno == EACCES || errno == EPERM))
        sink_->queueEvent(CaptureSink::ButtonUnreadable);
    int emptyErrorPolls = 0;
    while (!stopping_) {
        pollfd fds[3] = {{handle_->fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}, {button, POLLIN, 0}};
        const int ready = ::poll(fds, button >= 0 ? 3 : 2, PollTimeoutMs);
        if (stopping_)
            break;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            reportLoss();
            break;
        }
        if (ready == 0) {
            // A node that vanished without the driver failing our descriptor.
            if (::access(node.constData(), F_OK) != 0) {
                reportLoss();
                break;
            }
            continue;
        }
        if (button >= 0 && fds[2].revents) {
            input_event events[16];
            const ssize_t got = ::read(button, events, sizeof events);
            if (got > 0) {
                for (size_t i = 0; i < size_t(got) / sizeof(input_event); ++i) {
                    if (events[i].type == EV_KEY && events[i].code == KEY_CAMERA &&
                        events[i].value == 1)
                        sink_->queueEvent(CaptureSink::PhotoRequest);
                }
            } else if ((got < 0 && errno != EAGAIN) || (fds[2].revents & (POLLERR | POLLHUP))) {
                ::close(button);
                button = -1;
            }
        }
        const short video = fds[0].revents;
        if (video & POLLNVAL) {
            reportLoss();
            break;
        }
        if (!(video & (POLLIN | POLLERR | POLLHUP)))
            continue;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (handle_->ioctl(VIDIOC_DQBUF, &buffer) != 0) {
            if (errno == EAGAIN && !(video & (POLLERR | POLLHUP)))
                continue;
            if (errno == EAGAIN && ++emptyErrorPolls < MaxEmptyErrorPolls) {
                ::usleep(PollTimeoutMs * 1000 / MaxEmptyErrorPolls);
                continue;
            }
            // ENODEV (unplugged), EIO (the driver gave up), anything else: the stream is over.
            reportLoss();
            break;
        }
        emptyErrorPolls = 0;
        deliver(buffer);
        if (handle_->ioctl(VIDIOC_QBUF, &buffer) != 0) {
            reportLoss();
            break;
        }
    }
    if (button >= 0)
        ::close(button);
}
