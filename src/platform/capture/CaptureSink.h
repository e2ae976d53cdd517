#pragma once

#include <QImage>
#include <QSize>

// Where a capture backend delivers frames and graph events. Backends call it from their own
// streaming thread; every function is safe to call from any thread and never blocks for long.
class CaptureSink {
public:
    // Graph event codes.
    static constexpr int DeviceLost = 31;     // the device went away or failed while connected
    static constexpr int PhotoRequest = 2011; // the device's snapshot button was pressed
    // The device has a snapshot button, but its input node refused to be opened (on Linux,
    // /dev/input/event* without a seat's access), so presses cannot be seen. Codes from 0x8000
    // up are the program's own.
    static constexpr int ButtonUnreadable = 0x8001;

    virtual ~CaptureSink() = default;

    // The buffer to draw the next frame into: size × QImage::Format_RGB32, contents undefined.
    // Only the calling thread touches it until publishFrame().
    virtual QImage& frameBuffer(QSize size) = 0;
    // Makes the buffer the latest frame and posts a new-frame notification (coalesced).
    // sequence is the device's frame number.
    virtual void publishFrame(quint64 sequence) = 0;
    // Queues a graph event code (DeviceLost, PhotoRequest, ButtonUnreadable)
    // and posts an event notification (coalesced).
    virtual void queueEvent(int code) = 0;
};
