#pragma once

#include "platform/capture/VideoFormat.h"
#include "platform/capture/v4l2/V4l2Handle.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <linux/videodev2.h>
#include <memory>
#include <thread>
#include <vector>

class CaptureSink;
struct v4lconvert_data;

// One open V4L2 capture node: its formats and inputs, the negotiated format, the mmap buffers
// and the thread that dequeues, converts and delivers frames. Everything but the thread runs on
// the owner's thread. Failures return false with a reason in error().
class V4l2Stream {
public:
    static constexpr int BufferCount = 4;
    static constexpr int PollTimeoutMs = 200;
    static constexpr double PreferredFps = 30.0;

    // Opens path; nullptr with *error set when it is no streaming video capture node. The camera
    // button is read from buttonNode, or when that is empty from the node CameraButtonFinder finds.
    static std::unique_ptr<V4l2Stream> open(const QString& path, CaptureSink* sink, QString* error,
                                            const QString& buttonNode = {});
    // The evdev node watched for the camera button ("" when none).
    const QString& buttonNode() const { return buttonPath_; }
    ~V4l2Stream();

    const std::shared_ptr<V4l2Handle>& handle() const { return handle_; }
    const QString& error() const { return error_; }
    // The driver's card name.
    const QString& card() const { return card_; }

    QList<VideoFormat> formats() const { return formats_; }
    QStringList inputs() const { return inputs_; }

    bool setInput(int index);
    bool setFormat(int width, int height, const QString& format);
    bool currentFormat(int& width, int& height, QString& format) const;
    // The frame interval set with VIDIOC_S_PARM (as the driver answered), for diagnostics.
    v4l2_fract frameInterval() const { return interval_; }

    bool start();
    void stop();
    bool isStreaming() const { return streaming_; }

    // Pixel format texts: the characters of a V4L2 code without trailing spaces, with "-BE" for
    // a big-endian format, and back (0 for a text that is no code).
    static QString fourccText(quint32 code);
    static quint32 fourccCode(const QString& text);
    // The interval to ask for among the driver's answers to VIDIOC_ENUM_FRAMEINTERVALS: the
    // fastest rate up to 30 fps, else the slowest rate offered.
    static v4l2_fract chooseInterval(const QList<v4l2_frmivalenum>& offered);

private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };

    V4l2Stream(std::shared_ptr<V4l2Handle> handle, CaptureSink* sink);
    bool fail(const QString& what);
    void enumerate();
    QList<v4l2_frmivalenum> intervals(quint32 code, int width, int height) const;
    void setFrameRate();
    void releaseBuffers();
    void run();
    void reportLoss();
    bool deliver(const v4l2_buffer& buffer);

    std::shared_ptr<V4l2Handle> handle_;
    CaptureSink* sink_;
    v4lconvert_data* convert_ = nullptr;
    QList<VideoFormat> formats_;
    QStringList inputs_;
    v4l2_format source_{};
    v4l2_format target_{};
    v4l2_fract interval_{0, 0};
    bool formatSet_ = false;
    std::vector<Buffer> buffers_;
    std::vector<unsigned char> converted_;
    QString buttonPath_;
    int wakeFd_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> lossReported_{false};
    bool streaming_ = false;
    QString card_;
    int requestedWidth_ = 0;
    int requestedHeight_ = 0;
    QString error_;
};
