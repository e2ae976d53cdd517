#pragma once

#include <QString>
#include <memory>

// An open V4L2 node (libv4l2 descriptor), closed when the last holder lets go. The stream and a
// settings dialog share it, so a dialog left open after a disconnect never talks to a reused
// descriptor number.
class V4l2Handle {
public:
    // Opens path for streaming through libv4l2 with its own conversion off; nullptr on failure,
    // with errno set.
    static std::shared_ptr<V4l2Handle> open(const QString& path);
    ~V4l2Handle();
    V4l2Handle(const V4l2Handle&) = delete;
    V4l2Handle& operator=(const V4l2Handle&) = delete;

    int fd() const { return fd_; }
    const QString& path() const { return path_; }

    // v4l2_ioctl, retried on EINTR; -1 with errno set on failure.
    int ioctl(unsigned long request, void* argument) const;

private:
    V4l2Handle(int fd, QString path)
        : fd_(fd)
        , path_(std::move(path)) {}

    int fd_;
    QString path_;
};
