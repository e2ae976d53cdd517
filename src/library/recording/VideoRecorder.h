#pragma once

#include "library/avi/AviWriter.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

class CaptureDevice;
class LiveFormat;
class LivePicture;
class QTimer;
class QToolButton;
class SaveAviThread;
class ThumbnailList;

// The record command: starts and stops the recording of the live picture into an AVI file in
// the video folder, blinks the record button, and lists the video when it stops. It announces
// the start and the stop; which controls rest meanwhile is the shell's business. Everything here
// runs on the GUI thread.
class VideoRecorder : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QToolButton* VideoButton;
        QTimer* Timer1; // the blinking, 600 ms
        ThumbnailList* VideoList;
    };
    // The record button's normal picture (image 1) and its alternate one (image 2). Without an
    // alternate one, the normal picture with a red dot is used.
    struct Glyphs {
        QIcon image1;
        QIcon image2;
    };
    using Clock = std::function<QDateTime()>;

    // videoFolder ends with "/" and is read at each start; the capture width asked for picks the
    // frame rate; capture gives the current capture object (or none).
    VideoRecorder(Controls controls, LivePicture& picture, const LiveFormat& format,
                  const QString& videoFolder, Glyphs glyphs,
                  std::function<CaptureDevice*()> capture, Clock clock = {},
                  QObject* parent = nullptr);
    // Stops a recording still running (without listing it) and waits for the recordings'
    // threads to end.
    ~VideoRecorder() override;
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    // Starts a recording, or stops the running one; does nothing unless the capture runs.
    void Video1Click();
    void Timer1Timer();
    // Ends a running recording (the device is gone, the window closes); the file stays, closed,
    // and is listed when it holds a frame. Nothing is announced.
    void AbortRecording();

    // How the recordings' files are written; the defaults leave 256 MiB free on the disk.
    void setWriterLimits(AviWriter::Limits limits) { limits_ = limits; }

    // 1 while recording, else 0.
    std::int32_t Recording() const { return Recording_; }

    // The running recording's thread, or nullptr.
    SaveAviThread* AviThread() const { return AviThread_; }
    // Which picture the record button shows: 1 or 2.
    int videoButtonImage() const { return buttonImage_; }
    // Waits until every thread of a stopped recording has ended (serving its last requests).
    void waitForThreads();

    // "yyyymmddhhnnss" of the local time, without the extension.
    static QString videoName(const QDateTime& when);
    static inline const QString thumbName = QStringLiteral("thumb.bmp");

signals:
    // A recording has begun.
    void recordingStarted();
    // A recording has ended, by the command or by itself when its file could take no more, and
    // its video is listed (when its file exists).
    void recordingStopped();

private:
    void start(const QString& name);
    void stop();
    void listVideo(const QString& path);
    void showButtonImage(int image);
    QString freeVideoPath(const QString& folder, const QString& name) const;

    Controls controls_;
    LivePicture& picture_;
    const LiveFormat& format_;
    const QString& videoFolder_;
    Glyphs glyphs_;
    std::function<CaptureDevice*()> capture_;
    Clock clock_;
    SaveAviThread* AviThread_ = nullptr;
    // Every recording's thread until it has deleted itself.
    QList<QPointer<SaveAviThread>> threads_;
    QSet<QString> pathsUsed_;
    QString stillPath_;
    AviWriter::Limits limits_;
    std::int32_t Recording_ = 0;
    int buttonImage_ = 1;
};
