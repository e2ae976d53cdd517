#include "player/TVideoFrm.h"

#include "platform/ErrorReporter.h"
#include "player/PictureFit.h"
#include "player/PositionBar.h"
#include "player/PositionText.h"
#include "player/media/MediaPlayer.h"

#include <QFileInfo>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

TVideoFrm::TVideoFrm(QWidget* owner, const QString& path)
    : QDialog(owner)
    , VideoFile_(path)
    , Player_(new MediaPlayer(this)) {
    ui_.setupUi(this);
    setWindowTitle(QFileInfo(path).fileName());
    if (owner) {
        const QRect area = owner->frameGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    ui_.Label1->setText(PositionText::time(0));
    connectControls();
    ErrorReporter::guard([this] { FormCreate(); });
    // Without a file every seek fails; a bar that reported each pointer movement would bury the
    // window in error boxes.
    ui_.Track->setEnabled(Player_->isOpen());
}

TVideoFrm::~TVideoFrm() {
    FormDestroy();
}

// Each control reaches its handler; what a handler throws goes to the standard error box.
void TVideoFrm::connectControls() {
    const auto guarded = [this](void (TVideoFrm::*handler)()) {
        return [this, handler] {
            ErrorReporter::guard([this, handler] { (this->*handler)(); });
        };
    };
    const std::pair<QToolButton*, void (TVideoFrm::*)()> buttons[] = {
        {ui_.stopBtn, &TVideoFrm::stopBtnClick},       {ui_.prevBtn, &TVideoFrm::prevBtnClick},
        {ui_.backBtn, &TVideoFrm::backBtnClick},       {ui_.playBtn, &TVideoFrm::playBtnClick},
        {ui_.forwardBtn, &TVideoFrm::forwardBtnClick}, {ui_.nextbtn, &TVideoFrm::nextbtnClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, guarded(handler));
    connect(ui_.Timer1, &QTimer::timeout, this, [this] { tick(Clock::now()); });
    connect(ui_.Track, &QSlider::valueChanged, this, &TVideoFrm::TrackChange);
    connect(ui_.Track, &PositionBar::mouseMoved, this, guarded(&TVideoFrm::TrackMouseMove));
    connect(ui_.Track, &PositionBar::mouseReleased, this, guarded(&TVideoFrm::TrackMouseUp));
    connect(Player_, &MediaPlayer::notify, this, &TVideoFrm::PlayerNotify);
    connect(Player_, &MediaPlayer::aboutToShowFrame, this, &TVideoFrm::carryTick);

    const std::pair<int, void (TVideoFrm::*)()> keys[] = {
        {Qt::Key_Comma, &TVideoFrm::stepFrameBack}, {Qt::Key_Period, &TVideoFrm::stepFrameForward},
        {Qt::Key_Home, &TVideoFrm::prevBtnClick},   {Qt::Key_End, &TVideoFrm::nextbtnClick},
        {Qt::Key_Space, &TVideoFrm::playBtnClick},
    };
    for (const auto& [key, handler] : keys)
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                guarded(handler));
}

void TVideoFrm::FormCreate() {
    Player_->open(VideoFile_, ui_.Animate);
    ui_.Track->setMaximum(int(Player_->length()));
    ui_.Track->setMinimum(0);
    ui_.Track->setValue(int(Player_->position()));
    Player_->setDisplayRect(QRect(0, 0, 0, 0));
    const QSize natural = Player_->displayRect().size();
    Player_->setDisplayRect(PictureFit::into(natural, ui_.Animate->size()));
    // Rounded up, so that ten steps from the start reach the end.
    Player_->setStepSize((Player_->length() + 9) / 10);
    TrackChange();
}

void TVideoFrm::FormShow() {
    playBtnClick();
}

void TVideoFrm::FormDestroy() {
    Player_->close();
}

void TVideoFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ErrorReporter::guard([this] { FormShow(); });
}

void TVideoFrm::playBtnClick() {
    if (!QFileInfo::exists(VideoFile_))
        return;
    if (playBtnGlyph_ != GlyphList::Play) {
        Player_->pause();
        showPlayGlyph(GlyphList::Play);
        return;
    }
    showPlayGlyph(GlyphList::Pause);
    ui_.Timer1->start();
    nextTick_ = Clock::now() + tickInterval();
    Player_->play();
}

void TVideoFrm::stopBtnClick() {
    Player_->setNotify(true);
    Player_->stop();
}

void TVideoFrm::backBtnClick() {
    Player_->stepBack();
    followPlayer();
}

void TVideoFrm::forwardBtnClick() {
    Player_->stepForward();
    followPlayer();
}

void TVideoFrm::prevBtnClick() {
    Player_->seekToStart();
    followPlayer();
}

void TVideoFrm::nextbtnClick() {
    Player_->seekToEnd();
    followPlayer();
}

void TVideoFrm::Timer1Timer() {
    if (Player_->mode() == MediaMode::Stopped)
        ui_.Timer1->stop();
    followPlayer();
}

std::chrono::milliseconds TVideoFrm::tickInterval() const {
    return std::chrono::milliseconds(ui_.Timer1->interval());
}

void TVideoFrm::tick(Clock::time_point due) {
    nextTick_ = due + tickInterval();
    Timer1Timer();
}

// While a video plays, its frames carry the ticks of Timer1: the first frame at or after a
// tick's time runs the tick, so the bar and the labels are painted in the frame's pass, and
// every frame starts the timer's interval again, so the timer itself only fires when no frame
// came for a whole interval (a video of a few frames a second, a stalled disk). The GUI thread
// then wakes once a frame instead of once a frame and once a tick. Ticks keep their own pace,
// one an interval, each at most a frame late.
void TVideoFrm::carryTick() {
    if (Player_->mode() != MediaMode::Playing || !ui_.Timer1->isActive())
        return;
    const Clock::time_point now = Clock::now();
    // After a gap of more than an interval the ticks start their pace again from now.
    if (now >= nextTick_)
        tick(now - nextTick_ < tickInterval() ? nextTick_ : now);
    ui_.Timer1->start();
}

void TVideoFrm::TrackChange() {
    const int value = ui_.Track->value();
    ui_.Label1->setText(PositionText::time(value));
    ui_.FrameLabel->setText(PositionText::frame(value, Player_->timing()));
}

void TVideoFrm::TrackMouseMove() {
    Player_->setPosition(ui_.Track->value());
}

void TVideoFrm::TrackMouseUp() {
    Player_->setPosition(ui_.Track->value());
}

void TVideoFrm::PlayerNotify() {
    if (Player_->mode() != MediaMode::Stopped)
        return;
    ui_.Timer1->stop();
    showPlayGlyph(GlyphList::Play);
    ui_.Track->setValue(0);
}

void TVideoFrm::stepFrameBack() {
    stepFrames(-1);
}

void TVideoFrm::stepFrameForward() {
    stepFrames(1);
}

void TVideoFrm::stepFrames(int count) {
    if (playBtnGlyph_ != GlyphList::Play)
        playBtnClick();
    const FrameTiming& timing = Player_->timing();
    const int shown = timing.frameAt(Player_->position());
    const int target = std::max(std::min(shown + count, timing.frameCount() - 1), 0);
    // The first and last frames have nothing beyond them: the position stays.
    if (target == shown)
        return;
    Player_->setPosition(timing.startOf(target));
    followPlayer();
}

void TVideoFrm::showPlayGlyph(int position) {
    playBtnGlyph_ = position;
    ui_.playBtn->setIcon(ui_.Glyphs48.icon(position));
}

void TVideoFrm::followPlayer() {
    ui_.Track->setValue(int(Player_->position()));
}
