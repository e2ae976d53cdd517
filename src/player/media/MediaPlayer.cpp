/*
 * Turns commands into numbered frame requests and passes the finished frames to the surface,
 * driven by the event loop of the player's thread. A request goes out through showFrame or
 * startPlayback. Its frame comes back either by a FramesReady event or straight from serveSeek,
 * and the surface's painted signal then records what was shown. The mode decides how the position
 * is found: counted from anchor_ while playing, else read from position_.
 */
#include "player/media/MediaPlayer.h"

#include "player/media/DecodeThread.h"
#include "player/media/MediaError.h"
#include "player/media/VideoDecoder.h"
#include "player/media/VideoSurface.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {
const QEvent::Type FramesReady = QEvent::Type(QEvent::registerEventType());
const QEvent::Type SeekDue = QEvent::Type(QEvent::registerEventType());
} // namespace

MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent) {
    end_.setSingleShot(true);
    end_.setTimerType(Qt::PreciseTimer);
    connect(&end_, &QTimer::timeout, this, &MediaPlayer::endPlayback);
}

MediaPlayer::~MediaPlayer() {
    close();
}

void MediaPlayer::open(const QString& path, QWidget* display) {
    close();
    // This throws when the file cannot be played; close() has run by then, so the player is left
    // NotReady and empty.
    auto decoder = std::make_unique<VideoDecoder>(path);
    timing_ = decoder->timing();
    videoSize_ = decoder->size();
    // Called on the media thread, which ends before this object does.
    decoder_ = std::make_unique<DecodeThread>(
        std::move(decoder), [this] { QCoreApplication::postEvent(this, new QEvent(FramesReady)); });
    surface_ = new VideoSurface(display);
    connect(surface_, &VideoSurface::painted, this, &MediaPlayer::notePainted);
    connect(surface_, &VideoSurface::aboutToDraw, this, &MediaPlayer::aboutToShowFrame);
    // The geometry comes first because the drawn size given to the decoder is read from the
    // surface.
    surface_->setGeometry(QRect(QPoint(0, 0), videoSize_));
    decoder_->setDrawnSize(surface_->pixelSize());
    surface_->show();
    mode_ = MediaMode::Stopped;
    position_ = 0;
    showFrame(0, false);
}

void MediaPlayer::close() {
    end_.stop();
    // seekPosted_ stays as it is, since its event may still be queued: serveSeek then finds
    // nothing to do, or serves the first seek of a file opened meanwhile.
    seek_.reset();
    decoder_.reset();
    delete surface_;
    timing_ = FrameTiming();
    videoSize_ = QSize();
    mode_ = MediaMode::NotReady;
    position_ = 0;
    notifyNext_ = false;
    playReport_ = false;
    shownFrame_ = -1;
    shownPicture_ = QImage();
}

void MediaPlayer::play() {
    requireOpen();
    const qint64 from = position();
    startPlayback(from >= length() ? 0 : from);
    playReport_ = true;
    // Playback reports its own end, so a setNotify(true) before play adds no second report.
    notifyNext_ = false;
}

void MediaPlayer::pause() {
    requireOpen();
    if (mode_ == MediaMode::Playing) {
        // Read before the mode changes, after which position() would give the old starting point:
        // started at 2000 and paused 500 ms later, this stores 2500.
        position_ = position();
        mode_ = MediaMode::Paused;
        end_.stop();
        showFrame(timing_.frameAt(position_), true);
        reportPlayback();
    }
    finishCommand();
}

void MediaPlayer::stop() {
    requireOpen();
    end_.stop();
    const bool playing = mode_ == MediaMode::Playing;
    if (playing)
        reportPlayback();
    mode_ = MediaMode::Stopped;
    position_ = 0;
    showFrame(0, playing);
    finishCommand();
}

void MediaPlayer::setStepSize(qint64 ms) {
    // A negative step counts as 0, so stepForward cannot move back.
    stepSize_ = std::max<qint64>(ms, 0);
}

void MediaPlayer::stepForward() {
    requireOpen();
    moveTo(position() + stepSize_);
    finishCommand();
}

void MediaPlayer::stepBack() {
    requireOpen();
    moveTo(position() - stepSize_);
    finishCommand();
}

void MediaPlayer::seekToStart() {
    requireOpen();
    moveTo(0);
    finishCommand();
}

void MediaPlayer::seekToEnd() {
    requireOpen();
    moveTo(length());
    finishCommand();
}

void MediaPlayer::setPosition(qint64 ms) {
    requireOpen();
    moveTo(ms);
    finishCommand();
}

qint64 MediaPlayer::position() const {
    if (mode_ != MediaMode::Playing)
        return position_;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - anchor_).count();
    // The end timer may fire late; until it does, the position stays at the length.
    return std::min(position_ + elapsed, length());
}

void MediaPlayer::setDisplayRect(const QRect& rect) {
    requireOpen();
    if (surface_) {
        const QSize before = surface_->pixelSize();
        surface_->setGeometry(rect.isEmpty() ? QRect(QPoint(0, 0), videoSize_) : rect);
        decoder_->setDrawnSize(surface_->pixelSize());
        // A frame may have been made at the old size alone; playing, the next one comes anyway.
        if (surface_->pixelSize() != before && mode_ != MediaMode::Playing && shownFrame_ >= 0)
            showFrame(timing_.frameAt(position_), false);
    }
}

QRect MediaPlayer::displayRect() const {
    return surface_ ? surface_->geometry() : QRect();
}

MediaPlayer::Statistics MediaPlayer::statistics() const {
    Statistics s;
    if (decoder_) {
        const DecodeThread::Counts counts = decoder_->counts();
        s.published = counts.published;
        s.skipped = counts.skipped;
        s.overwritten = counts.overwritten;
        s.atOnce = counts.atOnce;
    }
    // Counted over all files opened, as close() does not reset it.
    s.painted = painted_;
    return s;
}

void MediaPlayer::customEvent(QEvent* event) {
    if (event->type() == FramesReady) {
        takeFrames();
    } else if (event->type() == SeekDue) {
        // Cleared before serving, so that a seek made meanwhile posts an event of its own.
        seekPosted_ = false;
        serveSeek();
    }
    QObject::customEvent(event);
}

void MediaPlayer::requireOpen() const {
    if (!decoder_)
        throw MediaError(QStringLiteral("The media player has no file open."));
}

void MediaPlayer::moveTo(qint64 ms) {
    // Steps and seeks past either end stop there; at the length itself, frameAt gives the last
    // frame.
    ms = std::clamp<qint64>(ms, 0, length());
    if (mode_ != MediaMode::Playing) {
        position_ = ms;
        showFrame(timing_.frameAt(ms), false);
    } else if (ms < length()) {
        startPlayback(ms);
    } else {
        endPlayback();
    }
}

void MediaPlayer::showFrame(int frame, bool endsPlayback) {
    const quint64 request = ++request_;
    if (endsPlayback) {
        // A seek still waiting is older than this request and must not be served after it.
        seek_.reset();
        decoder_->show(frame, request);
        return;
    }
    // Replaces a seek still waiting: five seeks within one pass take five numbers but post one
    // event, which serves the fifth.
    seek_ = Seek{frame, request};
    if (!seekPosted_) {
        seekPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(SeekDue));
    }
}

void MediaPlayer::serveSeek() {
    if (!decoder_ || !seek_)
        return;
    const Seek seek = *std::exchange(seek_, std::nullopt);
    if (std::optional<DecodeThread::Frame> frame = decoder_->showAtOnce(seek.frame, seek.request)) {
        if (surface_)
            surface_->setFrame(frame->picture, frame->drawn, frame->index, frame->request);
    } else {
        decoder_->show(seek.frame, seek.request);
    }
}

void MediaPlayer::startPlayback(qint64 from) {
    seek_.reset();
    mode_ = MediaMode::Playing;
    position_ = from;
    // The decoder gets this same anchor, so its frame times and position() run on one clock.
    anchor_ = Clock::now();
    decoder_->play(timing_.frameAt(from), anchor_, from, ++request_);
    // Restarts a timer already running. The cast fits because VideoDecoder refuses videos whose
    // length exceeds an int; from 4000 of 10000 it runs 6000 ms.
    end_.start(int(length() - from));
}

void MediaPlayer::endPlayback() {
    // Needed when a seek to the end leads here with the timer still running.
    end_.stop();
    mode_ = MediaMode::Stopped;
    position_ = length();
    showFrame(timing_.frameCount() - 1, true);
    reportPlayback();
}

void MediaPlayer::reportPlayback() {
    if (playReport_) {
        // Cleared so that one play gives one report, however many seeks moved it on the way.
        playReport_ = false;
        postReport();
    }
}

void MediaPlayer::finishCommand() {
    if (notifyNext_) {
        notifyNext_ = false;
        postReport();
    }
}

void MediaPlayer::postReport() {
    // Queued, so a slot of notify may give new commands without running inside the one that
    // reports.
    QMetaObject::invokeMethod(this, &MediaPlayer::notify, Qt::QueuedConnection);
}

void MediaPlayer::takeFrames() {
    // A FramesReady event posted before close() can arrive after it.
    if (!decoder_ || !surface_)
        return;
    if (std::optional<DecodeThread::Frame> frame = decoder_->take())
        surface_->setFrame(frame->picture, frame->drawn, frame->index, frame->request);
}

void MediaPlayer::notePainted(const QImage& picture, int frame, quint64 request) {
    // The fields are set before the signal, so its slots already read the new frame from the
    // player.
    shownFrame_ = frame;
    shownPicture_ = picture;
    shownRequest_ = request;
    ++painted_;
    emit framePainted(frame, request);
}
