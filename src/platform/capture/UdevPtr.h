#pragma once

#include <libudev.h>
#include <memory>

// Owning pointers to libudev objects, released with their own unref calls.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
};
template <typename T> using UdevPtr = std::unique_ptr<T, UdevDeleter>;
