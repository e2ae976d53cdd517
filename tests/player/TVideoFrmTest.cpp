/*
 * Drives the player window as a user would, with clicks, keys and pointer movements, and compares
 * its controls with the state of the MediaPlayer behind it. The first tests cover the helpers
 * alone: fitting a picture, writing a time, and the glyph lists. The window tests share a fixture
 * that collects reported errors in a list and opens windows on recordings whose length in
 * milliseconds is known. Showing a window starts playback, so tests that need a steady position
 * pause first, and those that compare pictures wait until the newest command has been painted.
 */
#include "player/TVideoFrm.h"

#include "Recordings.h"
#include "platform/ErrorReporter.h"
#include "player/PictureFit.h"
#include "player/PositionBar.h"
#include "player/PositionText.h"
#include "player/media/MediaPlayer.h"
#include "player/media/VideoSurface.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using Recordings::Shape;

// The side that limits the scale fills the area, and fractions are dropped. 1280x1024 takes the
// full height of 435, its width becomes 1280 * 435 / 1024 = 543, and the left margin is (580 -
// 543) / 2 = 18. 320x240 shows that small pictures are enlarged too.
TEST(PictureFit, KeepsTheProportionsAndCentresTheSpareRoom) {
    const QSize area(580, 435);
    const std::pair<QSize, QRect> cases[] = {
        {{640, 480}, {0, 0, 580, 435}},   {{1280, 1024}, {18, 0, 543, 435}},
        {{1280, 720}, {0, 54, 580, 326}}, {{2592, 1944}, {0, 0, 580, 435}},
        {{480, 480}, {72, 0, 435, 435}},  {{320, 240}, {0, 0, 580, 435}},
    };
    for (const auto& [picture, expected] : cases)
        EXPECT_EQ(PictureFit::into(picture, area), expected)
            << picture.width() << "x" << picture.height();
}

// Hours are not wrapped into days: 90061001 ms reads as 25 hours, 1 minute, 1 second and 1 ms. A
// negative time reads as zero. The LL suffix matters, since 3600000 * 123456 does not fit into a
// 32-bit int.
TEST(PositionText, TimeReadsHoursMinutesSecondsAndMilliseconds) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0:00:00.000"},         {42, "0:00:00.042"},
        {65040, "0:01:05.040"},     {3725042, "1:02:05.042"},
        {90061001, "25:01:01.001"}, {599999, "0:09:59.999"},
        {-5, "0:00:00.000"},        {3600000LL * 123456 + 1000, "123456:00:01.000"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(PositionText::time(ms).toStdString(), text) << ms << " ms";
}

TEST(GlyphList, SevenNamedGlyphsAtEachSize) {
    EXPECT_EQ(GlyphList::names(), QStringList({"play", "stop", "backforward", "fastforward",
                                               "previous", "next", "pause"}));
    for (int pixels : {32, 48}) {
        const GlyphList list(pixels);
        ASSERT_EQ(list.count(), 7);
        EXPECT_EQ(list.position("play"), GlyphList::Play);
        EXPECT_EQ(list.position("pause"), GlyphList::Pause);
        // Compares each glyph with those before it, so each pair is checked once; two names drawn
        // with the same picture would fail here.
        for (int i = 0; i < list.count(); ++i) {
            const QImage glyph = list.pixmap(i).toImage();
            EXPECT_EQ(glyph.size(), QSize(pixels, pixels));
            for (int j = 0; j < i; ++j)
                EXPECT_NE(glyph, list.pixmap(j).toImage()) << "glyphs " << i << " and " << j;
        }
    }
}

class PlayerWindowTest : public ::testing::Test {
protected:
    // Length is frames / rate: 30 frames at 30 fps last 1000 ms, so bar values on this recording
    // read as thousandths. The next shape lasts 6 / 15 s = 400 ms. Expected values throughout the
    // tests depend on these numbers.
    static constexpr Shape vga{640, 480, 30, 30};
    static constexpr Shape sxga{1280, 1024, 15, 6};
    static constexpr Shape hd{1280, 720, 30, 4};

    QString path(const QString& name) const { return dir_.filePath(name); }

    void SetUp() override {
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed. Windows local to a test body are gone by then, so errors
        // reported while they close are still collected.
        saved_ = ErrorReporter::setHandler([this](const QString& text) { errors << text; });
    }
    void TearDown() override { ErrorReporter::setHandler(saved_); }

    // The window for path, shown (and so playing) when asked.
    std::unique_ptr<TVideoFrm> window(const QString& file, bool show = true) {
        auto w = std::make_unique<TVideoFrm>(nullptr, file);
        if (show) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        }
        return w;
    }
    static void click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Hides the function of the same name in Recordings, hence the qualified call. A timeout is
    // recorded as a failure but does not end the test.
    static void waitUntilShown(const TVideoFrm& w) {
        EXPECT_TRUE(Recordings::waitUntilShown(w.Player()));
    }
    // The size at which the window draws its video.
    static QSize drawnSize(TVideoFrm& w) { return w.Player().displayRect().size(); }

    // A folder for this test alone, for files it breaks or deletes; shared recordings live
    // elsewhere.
    QTemporaryDir dir_;
    QStringList errors;
    ErrorReporter::Handler saved_;
};

TEST_F(PlayerWindowTest, TheWindowIsLaidOutAsDesignedAndCentredOnItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 100, 1000, 800);
    owner.show();
    TVideoFrm w(&owner, Recordings::shared(vga));
    const TVideoFrmUi& ui = w.ui();
    EXPECT_EQ(w.size(), QSize(597, 512));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a dialog of fixed size";
    // Works out as 100 + 201 = 301 across and 100 + 144 = 244 down.
    EXPECT_EQ(w.pos(), QPoint(100 + (1000 - 597) / 2, 100 + (800 - 512) / 2));
    EXPECT_EQ(w.windowTitle(), "640x480-30fps-30.avi") << "the file's name and extension";
    EXPECT_EQ(ui.Animate->size(), QSize(580, 435));
    EXPECT_EQ(ui.Track->minimum(), 0);
    // The bar counts milliseconds: its maximum is the length of the recording, 30 frames at 30
    // fps.
    EXPECT_EQ(ui.Track->maximum(), 1000);
    EXPECT_EQ(ui.Track->value(), 0);
    EXPECT_EQ(ui.Timer1->interval(), 100);
    EXPECT_FALSE(ui.Timer1->isActive());
    EXPECT_EQ(ui.Label1->text(), "0:00:00.000");
    EXPECT_EQ(ui.FrameLabel->text(), "frame 1 of 30");
    EXPECT_EQ(w.playBtnGlyph(), GlyphList::Play);
    EXPECT_EQ(w.Player().stepSize(), 100);

    // Left to right under the bar, each with its glyph; the time at the right end.
    const std::pair<QToolButton*, std::pair<const GlyphList*, const char*>> buttons[] = {
        {ui.stopBtn, {&ui.Glyphs32, "stop"}},           {ui.prevBtn, {&ui.Glyphs32, "previous"}},
        {ui.backBtn, {&ui.Glyphs32, "backforward"}},    {ui.playBtn, {&ui.Glyphs48, "play"}},
        {ui.forwardBtn, {&ui.Glyphs32, "fastforward"}}, {ui.nextbtn, {&ui.Glyphs32, "next"}},
    };
    // Holds the left edge of the button before, so the table's order is checked as the order on
    // screen.
    int left = 0;
    for (const auto& [button, glyph] : buttons) {
        const auto& [list, name] = glyph;
        EXPECT_GT(button->x(), left) << name;
        EXPECT_GE(button->y(), ui.Track->geometry().bottom()) << name;
        left = button->x();
        const QSize size = button->iconSize();
        EXPECT_EQ(size, QSize(list->pixels(), list->pixels())) << name;
        // Compares the pixels drawn, since the icon and the list do not share an object that could
        // be compared.
        EXPECT_EQ(button->icon().pixmap(size).toImage(),
                  list->pixmap(list->position(name)).toImage())
            << name;
    }
    EXPECT_GT(ui.Label1->x(), ui.nextbtn->geometry().right());
    EXPECT_EQ(ui.Label1->geometry().right(), ui.Animate->geometry().right());
    EXPECT_TRUE(ui.Label1->alignment() & Qt::AlignRight);
}

TEST_F(PlayerWindowTest, ThePictureIsFittedIntoTheDisplayArea) {
    const std::pair<Shape, QRect> cases[] = {
        {vga, {0, 0, 580, 435}},
        {sxga, {18, 0, 543, 435}},
        {hd, {0, 54, 580, 326}},
    };
    for (const auto& [shape, expected] : cases) {
        auto w = window(Recordings::shared(shape));
        EXPECT_EQ(w->Player().displayRect(), expected) << shape.width << "x" << shape.height;
        // The surface is a child of Animate, so its geometry is relative to the display area, as
        // displayRect() is.
        const auto* surface = w->ui().Animate->findChild<VideoSurface*>();
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->geometry(), expected);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PlayerWindowTest, TheBarsValueIsWrittenAsTimeAndFrame) {
    // Left unshown so that playback does not start and move the bar between setting a value and
    // reading the labels.
    auto w = window(Recordings::shared(vga), false);
    // The frame is value * 30 / 1000 rounded down, plus one: 33 gives 0.99 and frame 1, 34 gives
    // 1.02 and frame 2, 500 gives 15 and frame 16. The end, 1000, would give 31 and is held at 30.
    const std::tuple<int, const char*, const char*> cases[] = {
        {500, "0:00:00.500", "frame 16 of 30"}, {33, "0:00:00.033", "frame 1 of 30"},
        {34, "0:00:00.034", "frame 2 of 30"},   {1000, "0:00:01.000", "frame 30 of 30"},
        {0, "0:00:00.000", "frame 1 of 30"},
    };
    for (const auto& [value, time, frame] : cases) {
        w->ui().Track->setValue(value);
        EXPECT_EQ(w->ui().Label1->text().toStdString(), time);
        EXPECT_EQ(w->ui().FrameLabel->text().toStdString(), frame);
    }
    EXPECT_EQ(w->Player().position(), 0) << "writing the value does not seek";
}

TEST_F(PlayerWindowTest, ShowingTheWindowPlaysAndThePlayButtonPauses) {
    auto w = window(Recordings::shared(vga));
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Pause);
    EXPECT_TRUE(w->ui().Timer1->isActive());
    EXPECT_EQ(w->Player().mode(), MediaMode::Playing);
    // Longer than two intervals of the 100 ms timer, so the bar has had time to move.
    QTest::qWait(250);
    EXPECT_GT(w->ui().Track->value(), 0) << "the bar follows the position";

    click(w->ui().playBtn);
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Play);
    EXPECT_EQ(w->Player().mode(), MediaMode::Paused);
    EXPECT_TRUE(w->ui().Timer1->isActive()) << "the timer runs on while paused";
    const qint64 paused = w->Player().position();
    // Outlasts one timer interval, so a tick after the pause can bring the bar to the exact paused
    // position.
    QTest::qWait(150);
    EXPECT_EQ(w->ui().Track->value(), paused);

    click(w->ui().playBtn);
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Pause);
    EXPECT_EQ(w->Player().mode(), MediaMode::Playing);
    EXPECT_GE(w->Player().position(), paused);
}

// The bar moves at the timer's pace while playing: at a rate whose frames carry the ticks, and
// at one with ticks of the timer's own between the frames.
TEST_F(PlayerWindowTest, TheBarMovesEveryTickWhilePlaying) {
    for (const Shape shape : {vga, Shape{320, 240, 4, 4}}) {
        auto w = window(Recordings::shared(shape));
        int moves = 0;
        QObject::connect(w->ui().Track, &QSlider::valueChanged, [&] { ++moves; });
        // Stays below the 1000 ms both recordings last, so playback has not ended when the mode is
        // checked.
        QTest::qWait(700);
        ASSERT_EQ(w->Player().mode(), MediaMode::Playing) << shape.rate << " fps";
        EXPECT_TRUE(w->ui().Timer1->isActive()) << shape.rate << " fps";
        // At 4 fps frames are 250 ms apart, so only two new ones, at 250 and 500 ms, fall within
        // the wait. Four moves therefore need ticks between the frames.
        EXPECT_GE(moves, 4) << shape.rate << " fps";
        // Allows two timer intervals plus one frame: 233 ms at 30 fps, 450 ms at 4 fps.
        EXPECT_LE(w->Player().position() - w->ui().Track->value(), 200 + 1000 / shape.rate)
            << shape.rate << " fps: the bar follows the position";
    }
}

TEST_F(PlayerWindowTest, TenStepsForwardFromTheStartReachTheEnd) {
    auto w = window(Recordings::shared(sxga));
    // Showing the window started playback; this click pauses it so that the steps alone move the
    // position.
    click(w->ui().playBtn);
    click(w->ui().prevBtn);
    EXPECT_EQ(w->ui().Track->value(), 0);
    for (int i = 0; i < 10; ++i) {
        click(w->ui().forwardBtn);
        EXPECT_EQ(w->ui().Track->value(), w->Player().position());
    }
    EXPECT_EQ(w->Player().position(), w->Player().length());
    EXPECT_EQ(w->ui().Track->value(), w->ui().Track->maximum());
    waitUntilShown(*w);
    // The position equals the length here, past the start of the last frame, yet the frame shown
    // is the last one, index 5.
    EXPECT_EQ(w->Player().shownFrame(), sxga.frames - 1);
    EXPECT_TRUE(w->Player().shownPicture() ==
                Recordings::frame(sxga, sxga.frames - 1, drawnSize(*w)));

    for (int i = 0; i < 10; ++i)
        click(w->ui().backBtn);
    EXPECT_EQ(w->ui().Track->value(), 0);
    click(w->ui().nextbtn);
    EXPECT_EQ(w->ui().Track->value(), w->Player().length());
    EXPECT_EQ(w->ui().Label1->text(), "0:00:00.400");
}

TEST_F(PlayerWindowTest, TheEndBringsBackPlayAndPutsTheBarAtZero) {
    auto w = window(Recordings::shared(vga));
    // The recording lasts one second; the Play glyph coming back is the sign that its end has been
    // handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->playBtnGlyph() == GlyphList::Play; }, 5000));
    EXPECT_EQ(w->ui().Track->value(), 0);
    EXPECT_EQ(w->ui().Label1->text(), "0:00:00.000");
    // Unlike a pause, which leaves the timer running, the end stops it.
    EXPECT_FALSE(w->ui().Timer1->isActive());
    EXPECT_EQ(w->Player().mode(), MediaMode::Stopped);
    waitUntilShown(*w);
    EXPECT_EQ(w->Player().shownFrame(), vga.frames - 1) << "the last frame stays on show";

    click(w->ui().playBtn);
    EXPECT_EQ(w->Player().mode(), MediaMode::Playing);
    EXPECT_LT(w->Player().position(), 200) << "playing again starts at the beginning";
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Pause);
}

TEST_F(PlayerWindowTest, StopResetsTheControlsAndReturnsToTheStart) {
    auto w = window(Recordings::shared(vga));
    QTest::qWait(200);
    click(w->ui().stopBtn);
    // Waits with the event loop running, so the test does not require the controls to be reset
    // within the click itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->playBtnGlyph() == GlyphList::Play; }, 2000));
    EXPECT_FALSE(w->ui().Timer1->isActive());
    EXPECT_EQ(w->ui().Track->value(), 0);
    EXPECT_EQ(w->Player().position(), 0);
    waitUntilShown(*w);
    // Stop shows the first frame again, whereas playing to the end leaves the last one on show.
    EXPECT_EQ(w->Player().shownFrame(), 0);
}

TEST_F(PlayerWindowTest, KeysStepFramesJumpAndPlayOrPause) {
    auto w = window(Recordings::shared(vga));
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(w.get(), k);
    };
    key(Qt::Key_Space);
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Play);
    key(Qt::Key_Home);
    EXPECT_EQ(w->ui().Track->value(), 0);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Period);
    // Three steps from frame index 0 reach index 3, which starts at 3 * 1000 / 30 = 100 ms.
    EXPECT_EQ(w->Player().position(), 100);
    EXPECT_EQ(w->ui().FrameLabel->text(), "frame 4 of 30");
    key(Qt::Key_Comma);
    // Index 2 starts at 66.67 ms, and the position is the whole millisecond above. At 66 the frame
    // would work out as 66 * 30 / 1000 = 1, one too early.
    EXPECT_EQ(w->Player().position(), 67);
    EXPECT_EQ(w->ui().FrameLabel->text(), "frame 3 of 30");
    waitUntilShown(*w);
    EXPECT_TRUE(w->Player().shownPicture() == Recordings::frame(vga, 2, drawnSize(*w)));
    key(Qt::Key_End);
    EXPECT_EQ(w->ui().Track->value(), 1000);
    key(Qt::Key_Period);
    EXPECT_EQ(w->Player().position(), 1000) << "the last frame has no next";
    key(Qt::Key_Comma);
    // The step back counts from the last frame, index 29, and not from the position 1000, so it
    // lands on index 28, written as frame 29.
    EXPECT_EQ(w->ui().FrameLabel->text(), "frame 29 of 30");

    key(Qt::Key_Space);
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Pause);
    key(Qt::Key_Period);
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Play) << "a frame step pauses first";
    EXPECT_EQ(w->Player().mode(), MediaMode::Paused);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PlayerWindowTest, ThePointerOverTheBarSeeksToItsValue) {
    auto w = window(Recordings::shared(vga));
    click(w->ui().playBtn);
    PositionBar* track = w->ui().Track;
    // Setting the value does not seek, so the bar now differs from the paused player, and the
    // match checked next has to come from the pointer's movement.
    track->setValue(400);
    QTest::mouseMove(track, QPoint(10, track->height() / 2));
    EXPECT_EQ(w->Player().position(), track->value()) << "a movement seeks, no button held";
    // Three quarters of the width is about 750 of 1000; the bounds below leave room for the
    // thumb's width and the style's margins.
    QTest::mouseClick(track, Qt::LeftButton, {},
                      QPoint(track->width() * 3 / 4, track->height() / 2));
    EXPECT_GT(track->value(), 600) << "a click puts the thumb where it lands";
    EXPECT_LT(track->value(), 900);
    EXPECT_EQ(w->Player().position(), track->value());
    waitUntilShown(*w);
    // The same rounding down as in the frame label, without the plus one: a value of 750 shows
    // index 22.
    EXPECT_EQ(w->Player().shownFrame(), track->value() * 30 / 1000);
}

TEST_F(PlayerWindowTest, AFileThatCannotBePlayedIsReportedAndTheWindowOpensWithoutAPicture) {
    QFile broken(path("broken.avi"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    // Built without being shown, so that the error of opening can be counted apart from that of
    // the automatic start.
    auto w = window(path("broken.avi"), false);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Cannot play \"broken.avi\": Invalid data found when processing input.");
    EXPECT_EQ(w->windowTitle(), "broken.avi");
    EXPECT_FALSE(w->ui().Animate->findChild<VideoSurface*>()) << "no picture";
    EXPECT_FALSE(w->ui().Track->isEnabled());

    // The automatic start and every command after it fail, each reported.
    w->show();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1], "The media player has no file open.");
    click(w->ui().nextbtn);
    EXPECT_EQ(errors.size(), 3);
    // Destroys the window while the fixture's handler is still installed, so an error reported on
    // closing would raise the count.
    w.reset();
    EXPECT_EQ(errors.size(), 3) << "closing is no command that fails";
}

TEST_F(PlayerWindowTest, AMissingOrDeletedFileDoesNotPlay) {
    auto missing = window(path("gone.avi"));
    // Differs from the broken file above, where the automatic start reports a second error.
    ASSERT_EQ(errors.size(), 1) << "the open is reported, the automatic start does nothing";
    EXPECT_EQ(missing->playBtnGlyph(), GlyphList::Play);

    const QString copy = path("copy.avi");
    // Works on a copy, because deleting the shared recording would take it away from other tests
    // in the run.
    ASSERT_TRUE(QFile::copy(Recordings::shared(vga), copy));
    auto w = window(copy);
    // Pauses, so that the click after the deletion is a request to play, which the window must
    // turn down.
    click(w->ui().playBtn);
    ASSERT_TRUE(QFile::remove(copy));
    click(w->ui().playBtn);
    EXPECT_EQ(w->playBtnGlyph(), GlyphList::Play);
    EXPECT_EQ(w->Player().mode(), MediaMode::Paused);
    // What was open stays readable: stepping still shows the frames written.
    click(w->ui().nextbtn);
    waitUntilShown(*w);
    EXPECT_TRUE(w->Player().shownPicture() ==
                Recordings::frame(vga, vga.frames - 1, drawnSize(*w)));
    // Still the one error from the missing file: refusing to play the deleted copy adds no report.
    EXPECT_EQ(errors.size(), 1);
}
