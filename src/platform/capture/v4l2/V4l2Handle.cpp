#include "platform/capture/v4l2/V4l2Handle.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <libv4l2.h>
#include <unistd.h>

std::shared_ptr<V4l2Handle> V4l2Handle::open(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Frames are converted by our own libv4lconvert instance; libv4l2 passes them through raw.
    if (v4l2_fd_open(fd, V4L2_DISABLE_CONVERSION) < 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved ? saved : ENOTTY;
        return nullptr;
    }
    return std::shared_ptr<V4l2Handle>(new V4l2Handle(fd, path));
}

V4l2Handle::~V4l2Handle() {
    v4l2_close(fd_);
}

int V4l2Handle::ioctl(unsigned long request, void* argument) const {
    int result;
    do {
        result = v4l2_ioctl(fd_, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}
