#pragma once

#include "library/avi/AviWriter.h"

#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>

class LivePicture;

// The pacing thread of one recording. Once per period of the file's frame rate it has the GUI
// thread append the live picture to the AVI file and waits for that; it touches nothing else but
// its terminated flag. Opening, writing and closing the file all run on the GUI thread, which
// owns the picture.
//
// Frame k is asked for at k periods after the start, not one period after the last request, so
// a late request does not delay the ones after it: a recording of T seconds holds T × rate
// frames and plays for T seconds. After a stall the missed frames are asked for at once (they
// repeat the picture), up to one second of them; a longer stall is skipped.
//
// Stopping closes the file first and sets the terminated flag after, both on the GUI thread, and
// a write that was already asked for checks the flag again: no frame reaches the file after the
// close. The thread ends by itself within one pause and then deletes itself; the one who
// started it need not wait for it.
class SaveAviThread final : public QThread {
    Q_OBJECT
public:
    // Creates the file at fileName for the live picture and starts the thread. Create it on the
    // GUI thread; previewWidth (the capture width asked for) picks the frame rate.
    SaveAviThread(const QString& fileName, LivePicture* picture, int previewWidth,
                  AviWriter::Limits limits = {});
    ~SaveAviThread() override;

    // 30 frames a second, 15 above a preview width of 640.
    static int frameRateFor(int previewWidth) { return previewWidth > 640 ? 15 : 30; }

    const QString FileName;

    // Closes the file and tells the thread to end.
    void StopRecording();

    void OpenAviFile();
    void WriteFrame();
    void CloseAviFile();

    bool terminated() const { return terminated_.load(); }
    int frameRate() const { return rate_; }
    qint64 framesWritten() const { return writer_.framesWritten(); }
    qint64 framesDropped() const { return writer_.framesDropped(); }

signals:
    // The file takes no more frames (the disk is full, the file cannot grow, or the free space
    // reached its floor); emitted once, on the GUI thread.
    void fileFull();

protected:
    void run() override;

private:
    bool openAtPictureSize();

    std::atomic<bool> terminated_ = false;
    QPointer<LivePicture> picture_;
    const int rate_;
    AviWriter writer_;
    // No picture yet at the start: the file is made with the first one.
    bool openWithFirstPicture_ = false;
    bool fullReported_ = false;
};
