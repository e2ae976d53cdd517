#pragma once

#include "player/media/FrameTiming.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class DecodeThread;
class VideoSurface;

enum class MediaMode { NotReady, Stopped, Playing, Paused };

// Plays one video file into a display widget, positions in milliseconds from its start.
//
// At position P the frame shown is frame floor(P × rate / 1000); a seek shows exactly that
// frame, and while seeks come faster than the disk serves them only the newest is served.
// Frames are read and decoded on the media layer's own thread and timed by their presentation
// times against the player's clock: commands return at once, and the position a command sets is
// the position from then on, whether or not its frame has reached the screen yet. A seek is
// served at the next pass of the event loop, the newest of those that came since the last: on
// this thread when its frame is all in the page cache (the media thread idle), else on the media
// thread.
//
// play asks for a report (notify) when it ends or is interrupted (pause, stop); any command
// reports its end when setNotify(true) came just before it. Reports arrive later, through the
// event loop. Commands on a player without an open file throw MediaError; queries answer
// zero, an empty rectangle and NotReady.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    // What the media layer did with the frames, for tests and benchmarks.
    struct Statistics {
        qint64 published = 0;   // frames finished by the media layer
        qint64 atOnce = 0;      // of those, seeks' frames made on this thread from the page cache
        qint64 skipped = 0;     // frames of a playback passed over because they were late
        qint64 overwritten = 0; // finished frames replaced by newer ones before they were shown
        qint64 painted = 0;     // frames that reached the screen
    };

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Opens the video at path, shows its first frame on display and stops there. Throws
    // MediaError with the reason when the file cannot be played.
    void open(const QString& path, QWidget* display);
    void close();
    bool isOpen() const { return decoder_ != nullptr; }

    // Plays from the position on; at the end it stops, and playing from the very end first
    // returns to the start. A seek while playing plays on from the new position.
    void play();
    void pause();
    // Stops playback and returns to the start.
    void stop();
    // The next command reports its end.
    void setNotify(bool notify) { notifyNext_ = notify; }

    void setStepSize(qint64 ms);
    qint64 stepSize() const { return stepSize_; }
    void stepForward();
    void stepBack();
    void seekToStart();
    void seekToEnd();
    void setPosition(qint64 ms);
    qint64 position() const;
    qint64 length() const { return timing_.lengthMs(); }
    MediaMode mode() const { return mode_; }

    // Where the picture is drawn on the display; an empty rectangle puts it at its natural size
    // at the top left.
    void setDisplayRect(const QRect& rect);
    QRect displayRect() const;

    QSize videoSize() const { return videoSize_; }
    const FrameTiming& timing() const { return timing_; }

    // The frame that reached the screen last (-1 and a null picture before any), and the number
    // of the command that asked for it; every command that moves the position gets the next
    // number (lastRequest). The picture is the one it was drawn from: the frame at the size of
    // the destination rectangle, or the whole frame when it was scaled into it.
    int shownFrame() const { return shownFrame_; }
    QImage shownPicture() const { return shownPicture_; }
    quint64 shownRequest() const { return shownRequest_; }
    quint64 lastRequest() const { return request_; }
    Statistics statistics() const;

signals:
    // A command that asked for a report has ended.
    void notify();
    // A frame is about to be drawn: what the window changes now is painted together with it.
    void aboutToShowFrame();
    // A frame reached the screen.
    void framePainted(int frame, quint64 request);

protected:
    void customEvent(QEvent* event) override;

private:
    void requireOpen() const;
    // Moves to ms: the frame there is shown, and a playback plays on from there.
    void moveTo(qint64 ms);
    // Shows frame as the answer to a new request: posted to the media thread when a playback
    // is to be cut short, else served at the next pass of the event loop.
    void showFrame(int frame, bool endsPlayback);
    void serveSeek();
    void startPlayback(qint64 from);
    void endPlayback();
    // The running playback ended or was cut short: the report play asked for is due.
    void reportPlayback();
    // What every command does last: the report it was asked for.
    void finishCommand();
    void postReport();
    void takeFrames();
    void notePainted(const QImage& picture, int frame, quint64 request);

    std::unique_ptr<DecodeThread> decoder_;
    QPointer<VideoSurface> surface_;
    QTimer end_;
    FrameTiming timing_;
    QSize videoSize_;
    MediaMode mode_ = MediaMode::NotReady;
    qint64 position_ = 0; // while playing: the position at anchor_
    Clock::time_point anchor_;
    qint64 stepSize_ = 0;
    bool notifyNext_ = false;
    bool playReport_ = false;
    quint64 request_ = 0;
    struct Seek {
        int frame = 0;
        quint64 request = 0;
    };
    std::optional<Seek> seek_; // the newest seek not served yet
    bool seekPosted_ = false;  // the event that serves it is on its way

    int shownFrame_ = -1;
    QImage shownPicture_;
    quint64 shownRequest_ = 0;
    qint64 painted_ = 0;
};
