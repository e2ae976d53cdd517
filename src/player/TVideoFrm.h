#pragma once

#include "player/TVideoFrmUi.h"

#include <QDialog>
#include <QString>
#include <chrono>

class MediaPlayer;

// The player window: one recorded video, scaled to fit the display area, a position bar, the
// time and the frame on show, and buttons to stop, go to the start, step back, play or pause,
// step forward and go to the end. Playback starts as soon as the window is shown. The window is
// created for one use, shown modally and freed when it closes.
//
// The handlers issue commands to the media player and move the position bar; the media layer
// draws the picture. A command that fails is shown in the standard error box.
class TVideoFrm : public QDialog {
    Q_OBJECT
public:
    // Opens the video at path (FormCreate); a file that cannot be played is reported and the
    // window opens without a picture.
    TVideoFrm(QWidget* owner, const QString& path);
    ~TVideoFrm() override;

    const TVideoFrmUi& ui() const { return ui_; }
    const QString& VideoFile() const { return VideoFile_; }
    MediaPlayer& Player() const { return *Player_; }
    // The glyph playBtn shows, the window's only record of whether the video plays: "play"
    // (GlyphList::Play) while not, "pause" (GlyphList::Pause) while it does.
    int playBtnGlyph() const { return playBtnGlyph_; }

public slots:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void playBtnClick();
    void stopBtnClick();
    void backBtnClick();
    void forwardBtnClick();
    void prevBtnClick();
    void nextbtnClick();
    void Timer1Timer();
    void TrackChange();
    void TrackMouseMove();
    void TrackMouseUp();
    void PlayerNotify();
    // The comma and full-stop keys: one frame back or forth, pausing a playback first.
    void stepFrameBack();
    void stepFrameForward();

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    void connectControls();
    void showPlayGlyph(int position);
    void stepFrames(int count);
    void followPlayer();
    std::chrono::milliseconds tickInterval() const;
    // A tick of Timer1 due at due: Timer1Timer, with the next tick an interval later.
    void tick(Clock::time_point due);
    // A frame of a playing video is about to be shown.
    void carryTick();

    TVideoFrmUi ui_;
    QString VideoFile_;
    MediaPlayer* Player_;
    int playBtnGlyph_ = GlyphList::Play;
    Clock::time_point nextTick_; // when the next tick of Timer1 is due while playing
};
