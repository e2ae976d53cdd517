#pragma once

#include "platform/capture/CaptureSink.h"
#include "platform/capture/GraphEventQueue.h"
#include "platform/capture/SampleGrabber.h"
#include "platform/capture/VideoFormat.h"
#include "platform/capture/VideoInputList.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <utility>

class CaptureBackend;
class CaptureNotifier;
class QDialog;
class QWidget;

// The capture object: the list of video inputs, the connection to one of them, and the latest
// frame. Create, use and destroy it on the GUI thread. The backend's thread fills the sample
// grabber and queues graph events; notifications of both reach the GUI thread through the event
// loop, at most one of each kind pending at a time, as the signals newFrame() and eventWaiting()
// and, after SetNotifyWindow, as window messages (platform/WindowMessage.h) sent to a receiver.
//
// Typical use:
//   capture.SetNotifyWindow(view, 8025, 8026);
//   capture.SetVideoInput(capture.VideoInputs().IndexOf(name));
//   capture.EnableSampleGrabber(true);
//   capture.Connect();          // or ExConnect(640, 480, "")
//   if (capture.Connected()) capture.Run();
//   ... on a new-frame notification: capture.GetSample(picture);
//   ... on an event notification: while (capture.GetEventCode(code)) { ... }
//
// A notification is given only while there is something to take: a frame in the grabber (one
// that arrived before a reconnection does not count), a code in the event queue.
// It is safe to destroy the object from a slot of its own notification.
class CaptureDevice : public QObject, private CaptureSink {
    Q_OBJECT

public:
    explicit CaptureDevice(std::unique_ptr<CaptureBackend> backend, QObject* parent = nullptr);
    ~CaptureDevice() override;

    // The backend's kind: "virtual" or "v4l2".
    QString backendKind() const;

    // The names of the system's capture devices, in the system's order. The list is filled the
    // first time it is asked for while it is empty, and kept as it is after that.
    const VideoInputList& VideoInputs();

    // Sends notifications also as window messages to receiver (on the GUI thread, as an event of
    // type WindowMessage::eventType(number)): newFrameMessage for a new frame, eventMessage for a
    // waiting graph event. nullptr stops them. The signals are emitted either way.
    void SetNotifyWindow(QObject* receiver, int newFrameMessage, int eventMessage);

    // Selects the device at index of VideoInputs() for the next Connect or ExConnect. instance is
    // kept for the caller's sake; devices are told apart by their index alone.
    void SetVideoInput(int index, int instance = 0);
    int videoInput() const { return videoInput_; }

    // While on, every frame is kept for GetSample and notified; set it before connecting.
    void EnableSampleGrabber(bool enabled);
    bool sampleGrabberEnabled() const;

    // Builds the graph for the selected input at the device's default format. Connected() tells
    // whether it worked. Reconnects when already connected. Fills VideoInputs() if still empty.
    void Connect();
    // As Connect, with the capture format set to width × height (or the nearest size the device
    // offers; GetCurrentVideoFormat tells which) of the pixel format text (empty accepts any).
    void ExConnect(int width, int height, const QString& format);
    // The graph exists: from a successful Connect or ExConnect until Disconnect (also after
    // DeviceLost).
    bool Connected() const { return connected_; }
    // Stops and tears the graph down. Queued events stay until taken.
    void Disconnect();

    // Starts and stops the frames. A Run that cannot start the device queues DeviceLost.
    void Run();
    void Stop();
    bool Running() const { return running_; }

    // The input sources of the connected device (empty without a choice of inputs), and routing
    // one of them to the capture; false when there is no such source.
    QStringList VideoInputSources() const;
    bool SetInputSource(int index);

    // The formats of the connected device, each with its sizes (empty when not connected).
    int VideoFormatsCount() const { return int(formats_.size()); }
    // Format i, or an empty format when out of range.
    VideoFormat VideoFormats(int i) const { return formats_.value(i); }
    // The negotiated capture size and pixel format text; false (and zeros) when not connected.
    bool GetCurrentVideoFormat(int& width, int& height, QString& format) const;

    // Copies the latest frame into bitmap, which then has the frame's size and
    // QImage::Format_RGB32. False, and bitmap unchanged, when no frame has arrived since
    // connecting.
    bool GetSample(QImage& bitmap) const;
    // Calls read(frame, sequence) with the latest frame where it lies and its frame number, for
    // work that reads it once (turning it into a picture) without a copy first; the frame stays
    // as it is until read returns. False, and read not called, when no frame has arrived since
    // connecting.
    template <typename Read> bool readSample(Read&& read) const {
        return grabber_.readLatest(std::forward<Read>(read));
    }
    // The device's frame number of the frame GetSample copies now.
    quint64 sampleSequence() const;

    // Takes the next waiting graph event (CaptureSink::DeviceLost, CaptureSink::PhotoRequest);
    // false when none is left.
    bool GetEventCode(int& code);

    // Shows the connected device's settings dialog, modal, with changes applied live. Does nothing
    // when not connected.
    void ShowPropertyPages(QWidget* parent = nullptr);
    // The same dialog without showing it (for callers that show it themselves); nullptr when not
    // connected. The caller owns it.
    QDialog* createPropertyDialog(QWidget* parent = nullptr);

signals:
    // A new frame is waiting in the sample grabber.
    void newFrame();
    // A graph event is waiting for GetEventCode.
    void eventWaiting();

private:
    QImage& frameBuffer(QSize size) override;
    void publishFrame(quint64 sequence) override;
    void queueEvent(int code) override;

    bool connectAt(int width, int height, const QString& format);
    void deliver(int kind);

    std::unique_ptr<CaptureBackend> backend_;
    CaptureNotifier* notifier_ = nullptr; // outlives this object while a notification is delivered
    QPointer<QObject> receiver_;
    int newFrameMessage_ = 0;
    int eventMessage_ = 0;
    SampleGrabber grabber_;
    GraphEventQueue events_;
    VideoInputList inputs_;
    QStringList inputIds_;
    QList<VideoFormat> formats_;
    int videoInput_ = -1;
    bool connected_ = false;
    bool running_ = false;
};
