#pragma once

#include "platform/capture/CaptureBackend.h"

#include <QStringList>
#include <memory>

class V4l2Stream;

// The Linux capture driver, on V4L2 through libv4l2.
//
// Inputs are the video capture nodes (/dev/videoN in number order, or the nodes given to the
// constructor), named by the driver's card name; an input's id is its node path. open() takes the
// node's native formats and frame sizes (VIDIOC_ENUM_FMT, VIDIOC_ENUM_FRAMESIZES: discrete and
// stepwise) and inputs (VIDIOC_ENUMINPUT). setFormat() lets libv4lconvert pick the native format
// it converts best to the asked size (or takes the named pixel format), sets it and always sets a
// frame rate with VIDIOC_S_PARM (the fastest rate up to 30 fps the size offers). start() streams
// from mmap buffers on the backend's thread; every frame is converted by libv4lconvert to BGR24
// and widened to RGB32.
//
// Device loss: ENODEV or EIO from the node while streaming (or a failing VIDIOC_STREAMON), or the
// node vanishing from /dev, queues CaptureSink::DeviceLost once and ends the frames. The thread
// waits in poll() with a timeout, so stop() and close() always return promptly.
//
// A camera button (KEY_CAMERA) on an input node beside the video node under the same USB device,
// found through udev, queues CaptureSink::PhotoRequest while streaming. A button node that may not
// be opened queues CaptureSink::ButtonUnreadable at each start instead.
//
// The settings dialog lists the node's controls: sliders for integers, check boxes for booleans,
// lists for menus and integer menus, buttons for buttons, grouped by control class.
class V4l2CaptureBackend : public CaptureBackend {
public:
    // nodes: the device node paths to offer, in this order; empty scans /dev/video*.
    explicit V4l2CaptureBackend(QStringList nodes = {});
    ~V4l2CaptureBackend() override;

    // The evdev node to watch for KEY_CAMERA instead of the one udev finds ("" = find it), from
    // the next open() on; for a button that is not under the camera's USB device.
    void setButtonNode(const QString& path) { buttonNode_ = path; }

    // The reason of the last failed open, setFormat or start, for diagnostics ("" after success).
    QString lastError() const { return lastError_; }
    // The device's node path while open.
    QString nodePath() const;

    QString kind() const override { return QStringLiteral("v4l2"); }
    QList<Input> listInputs() override;
    bool open(const QString& id, CaptureSink* sink) override;
    void close() override;
    QList<VideoFormat> formats() const override;
    bool setFormat(int width, int height, const QString& format) override;
    bool currentFormat(int& width, int& height, QString& format) const override;
    QStringList inputSources() const override;
    bool setInputSource(int index) override;
    bool start() override;
    void stop() override;
    std::unique_ptr<CaptureControlSource> controlSource() override;

private:
    QStringList nodes_;
    QString buttonNode_;
    std::unique_ptr<V4l2Stream> stream_;
    QString lastError_;
};
