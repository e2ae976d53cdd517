#pragma once

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

class BitmapView;
class CaptureDevice;
class QAction;
class QMenu;
class QTimer;
class QToolButton;
class SaveAviThread;
class ThumbnailList;

// The record command: starts and stops the recording of the live picture into an AVI file in
// the video folder, switches the controls that must not be used meanwhile, blinks the record
// button, and lists the video when it stops. Everything here runs on the GUI thread.
class VideoRecorder {
public:
    struct Controls {
        QAction* Video1;
        QToolButton* VideoButton;
        QTimer* Timer1; // the blinking, 600 ms
        QAction* Photo1;
        QToolButton* PhotoButton;
        // The six built-in preview sizes.
        QAction* N3202401;
        QAction* N6404801;
        QAction* N128010241;
        QAction* N160012002;
        QAction* N20481536;
        QAction* N25921944;
        QMenu* DateTime1;
        QAction* On1;
        QAction* Off1;
        QMenu* Capture1;
        QAction* skin11;
        QAction* skin21;
        QAction* skin31;
        QAction* VideoFilter1;
        BitmapView* View1; // the live view; its bitmap is what is recorded
        ThumbnailList* VideoList;
    };
    // The main window's values: the recording flag (1 while recording), the video folder
    // (ending with "/") and the capture width asked for, which picks the frame rate.
    struct Values {
        std::int32_t& Recording;
        const QString& VideoFolder;
        const std::int32_t& CaptureWidth;
    };
    // The record button's normal picture (image 1) and its alternate one (image 2). Without an
    // alternate one, the normal picture with a red dot is used.
    struct Glyphs {
        QIcon image1;
        QIcon image2;
    };
    using Clock = std::function<QDateTime()>;

    VideoRecorder(Controls controls, Values values, Glyphs glyphs,
                  std::function<CaptureDevice*()> capture, Clock clock = {});
    // Stops a recording still running (without listing it), waits for the recordings' threads
    // to end and gives the arrow cursor back.
    ~VideoRecorder();
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    // Starts a recording, or stops the running one; does nothing unless the capture runs.
    void Video1Click();
    void Timer1Timer();
    void SetRecordingMode(bool on);
    // Ends a running recording without listing it; the file stays, closed. The controls are
    // left as they are.
    void AbortRecording();

    // The running recording's thread, or nullptr.
    SaveAviThread* AviThread() const { return AviThread_; }
    // Which picture the record button shows: 1 or 2.
    int videoButtonImage() const { return buttonImage_; }
    // Waits until every thread of a stopped recording has ended (serving its last requests).
    void waitForThreads();

    // "yyyymmddhhnnss" of the local time, without the extension.
    static QString videoName(const QDateTime& when);
    static inline const QString thumbName = QStringLiteral("thumb.bmp");

private:
    void start(const QString& name);
    void stop();
    void showButtonImage(int image);
    QString freeVideoPath(const QString& folder, const QString& name) const;

    Controls controls_;
    Values values_;
    Glyphs glyphs_;
    std::function<CaptureDevice*()> capture_;
    Clock clock_;
    SaveAviThread* AviThread_ = nullptr;
    // Every recording's thread until it has deleted itself.
    QList<QPointer<SaveAviThread>> threads_;
    QSet<QString> pathsUsed_;
    QString stillPath_;
    int buttonImage_ = 1;
    bool busyCursor_ = false;
};
