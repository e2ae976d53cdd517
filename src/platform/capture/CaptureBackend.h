#pragma once

#include "platform/capture/CaptureControlSource.h"
#include "platform/capture/VideoFormat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CaptureSink;

// One kind of capture driver behind CaptureDevice ("virtual", "v4l2"). Every function is called
// from the thread that owns the CaptureDevice; the backend's own thread only talks to the sink.
// Life of a connection: open → setFormat → [setInputSource] → start ⇄ stop → close.
class CaptureBackend {
public:
    // A capture device present in the system: its name for the input list, and what open() takes.
    struct Input {
        QString name;
        QString id;
    };

    virtual ~CaptureBackend() = default;

    // "virtual" or "v4l2".
    virtual QString kind() const = 0;

    // The capture devices present now, in the system's order.
    virtual QList<Input> listInputs() = 0;

    // Opens the device for capture; false when it is gone or refuses. The sink receives frames and
    // events from start() until stop(), and device-loss events until close().
    virtual bool open(const QString& id, CaptureSink* sink) = 0;
    // Stops streaming if needed and releases the device. Safe to call when not open.
    virtual void close() = 0;

    // The formats of the open device (empty when not open).
    virtual QList<VideoFormat> formats() const = 0;
    // Sets the capture format nearest to width × height; 0 × 0 keeps the device's own default.
    // format is a pixel format text of formats(); empty accepts any. Only while not streaming.
    virtual bool setFormat(int width, int height, const QString& format) = 0;
    // The negotiated frame size and pixel format; false when not open.
    virtual bool currentFormat(int& width, int& height, QString& format) const = 0;

    // The names of the open device's input sources (empty when it has no choice of inputs).
    virtual QStringList inputSources() const = 0;
    // Routes input source index to the capture; false (and no change) when there is no such source.
    virtual bool setInputSource(int index) = 0;

    // Starts delivering frames on the backend's thread. A failure to start also queues
    // CaptureSink::DeviceLost, because the device then delivers nothing until reconnected.
    virtual bool start() = 0;
    // Stops delivering frames; when it returns, the backend's thread no longer calls the sink
    // for frames.
    virtual void stop() = 0;

    // The open device's settings, read and written live; nullptr when not open.
    virtual std::unique_ptr<CaptureControlSource> controlSource() = 0;
};
