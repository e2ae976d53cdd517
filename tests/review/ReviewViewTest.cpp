/*
 * Checks ReviewView's zooming, fitting, panning and painting on a shown window, and the
 * halfScale() reduction by itself. Most tests build a Rig, drive the view through its methods or
 * through events sent to its viewport, and then read the zoom, transform and scroll bars. The last
 * one grabs the viewport and compares colours at known points of the picture.
 */
#include "review/view/ReviewView.h"

#include "TestObjects.h"
#include "review/view/HalfScale.h"
#include "review/view/ReviewScene.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The view is given a pointer to the scene, so the scene is declared first: it is built before the
// view and destroyed after it. The constructor waits until the window is exposed, so that the
// tests work on a view that is really on screen.
struct Rig {
    ReviewScene scene;
    ReviewView view{&scene};
    explicit Rig(QSize picture, QSize viewSize = QSize(800, 600)) {
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        scene.setPicture(image);
        view.resize(viewSize);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

} // namespace

TEST(ReviewView, ButtonsMultiplyTheZoomAndFitAndEffectiveSizeSetIt) {
    struct Case {
        const char* steps; // i: in, o: out, f: fit, e: effective size
        double zoom;
    };
    // A step in multiplies by 1.2 and a step out by 0.75, so they do not cancel: "io" gives 100 *
    // 1.2 * 0.75 = 90.
    const Case cases[] = {
        {"", 100},   {"i", 120},  {"o", 75},  {"io", 90},    {"oi", 90},
        {"ii", 144}, {"fe", 100}, {"eo", 75}, {"oooe", 100},
    };
    for (const Case& c : cases) {
        Rig rig(QSize(1600, 900));
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'i':
                rig.view.zoomIn();
                break;
            case 'o':
                rig.view.zoomOut();
                break;
            case 'f':
                rig.view.fit();
                break;
            case 'e':
                rig.view.effectiveSize();
                break;
            }
        }
        EXPECT_NEAR(rig.view.zoom(), c.zoom, 1e-9) << c.steps;
        // The transform holds a factor, not a percentage: 1.2 at a zoom of 120.
        EXPECT_NEAR(rig.view.transform().m11(), c.zoom / 100, 1e-9) << c.steps;
    }
}

TEST(ReviewView, FitIsTheLargestZoomAtWhichThePictureFits) {
    struct Case {
        QSize picture;
        double zoom; // in an 800 × 600 view
    };
    // The smaller ratio of view to picture wins: for 1600 by 900 that is 800 / 1600 = 0.5 against
    // 600 / 900 = 0.67. For 2592 by 1944 both ratios are equal, and a single pixel grows 600
    // times.
    const Case cases[] = {
        {{1600, 900}, 50},   // landscape: the width decides
        {{900, 1600}, 37.5}, // portrait: the height decides
        {{400, 300}, 200},   // small pictures are enlarged
        {{2592, 1944}, 800.0 / 2592 * 100},
        {{1, 1}, 60000},
    };
    for (const Case& c : cases) {
        Rig rig(c.picture);
        rig.view.fit();
        EXPECT_NEAR(rig.view.zoom(), c.zoom, 1e-9)
            << c.picture.width() << "x" << c.picture.height();
        // Whole and without scroll bars.
        EXPECT_EQ(rig.view.horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(rig.view.verticalScrollBar()->maximum(), 0);
        const QRectF shown = rig.view.mapFromScene(rig.scene.pictureRect()).boundingRect();
        // mapFromScene() rounds corners to whole pixels, hence one pixel of slack.
        EXPECT_LE(shown.width(), 801);
        EXPECT_LE(shown.height(), 601);
    }
}

TEST(ReviewView, ZoomKeepsTheCentreOfTheVisibleAreaAndTheWheelThePointUnderThePointer) {
    Rig rig(QSize(4000, 3000));
    rig.view.centerOn(1000, 700);
    const QPointF centre = rig.view.visibleCentre();
    // The zoom runs through 120, 144, 108, 81 and 60.75. The last step brings it back to 100,
    // which the wheel checks below start from.
    for (const auto step :
         {&ReviewView::zoomIn, &ReviewView::zoomIn, &ReviewView::zoomOut, &ReviewView::zoomOut,
          &ReviewView::zoomOut, &ReviewView::effectiveSize}) {
        (rig.view.*step)();
        const QPointF now = rig.view.visibleCentre();
        const double slack = 1.5 * 100 / rig.view.zoom(); // one screen pixel of scrolling
        EXPECT_NEAR(now.x(), centre.x(), slack) << rig.view.zoom();
        EXPECT_NEAR(now.y(), centre.y(), slack) << rig.view.zoom();
    }

    // Ctrl + wheel: one notch is one step, about the pointer; a plain wheel scrolls.
    const QPointF pointer(150, 120);
    const QPointF under = rig.view.mapToScene(pointer.toPoint());
    // The event goes straight to the viewport, with delta as the vertical angle; 120 is one notch.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(pointer, rig.view.viewport()->mapToGlobal(pointer), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rig.view.viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_NEAR(rig.view.zoom(), 120, 1e-9);
    wheel(60, Qt::ControlModifier); // half a notch waits for the other half
    EXPECT_NEAR(rig.view.zoom(), 120, 1e-9);
    wheel(60, Qt::ControlModifier);
    EXPECT_NEAR(rig.view.zoom(), 144, 1e-9);
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(rig.view.zoom(), 108, 1e-9);
    // The inverse transform keeps fractions, where mapToScene() would take whole pixels only.
    const QPointF now = rig.view.viewportTransform().inverted().map(pointer);
    EXPECT_NEAR(now.x(), under.x(), 3);
    EXPECT_NEAR(now.y(), under.y(), 3);
    const int scrolled = rig.view.verticalScrollBar()->value();
    wheel(-120, Qt::NoModifier);
    EXPECT_NEAR(rig.view.zoom(), 108, 1e-9);
    EXPECT_GT(rig.view.verticalScrollBar()->value(), scrolled);
}

TEST(ReviewView, LeftDragPansWhileNoToolTakesItAndTheMiddleButtonAlways) {
    Rig rig(QSize(4000, 3000));
    QWidget* port = rig.view.viewport();
    for (const bool toolChosen : {false, true}) {
        rig.view.setLeftButtonPans(!toolChosen);
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
            // Centring before each drag gives every case the same start, with room to scroll both
            // ways.
            rig.view.centerOn(2000, 1500);
            const QPoint scroll(rig.view.horizontalScrollBar()->value(),
                                rig.view.verticalScrollBar()->value());
            QTest::mousePress(port, button, {}, QPoint(400, 300));
            // The move is built by hand so that it carries the held button, as in a real drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(340, 260),
                             port->mapToGlobal(QPointF(340, 260)), Qt::NoButton, button, {});
            QApplication::sendEvent(port, &move);
            QTest::mouseRelease(port, button, {}, QPoint(340, 260));
            const QPoint now(rig.view.horizontalScrollBar()->value(),
                             rig.view.verticalScrollBar()->value());
            const bool pans = button == Qt::MiddleButton || !toolChosen;
            // The picture follows the pointer: moving it 60 left and 40 up raises the scroll
            // values by 60 and 40.
            EXPECT_EQ(now - scroll, pans ? QPoint(60, 40) : QPoint(0, 0))
                << toolChosen << " " << button;
        }
    }
}

TEST(ReviewView, ZoomStaysFiniteAtTheExtremes) {
    Rig rig(QSize(1, 1));
    // Without a lower limit, 200 steps of 0.75 would bring the zoom to about 1e-23, too small for
    // a usable inverse transform.
    for (int i = 0; i < 200; ++i)
        rig.view.zoomOut();
    EXPECT_GE(rig.view.zoom(), ReviewView::MinimumZoom);
    EXPECT_TRUE(rig.view.transform().isInvertible());
    for (int i = 0; i < 400; ++i)
        rig.view.zoomIn();
    EXPECT_LE(rig.view.zoom(), rig.view.maximumZoom());
    EXPECT_TRUE(std::isfinite(rig.view.zoom()));
    rig.view.fit();
    // Fitting depends on the sizes alone, so the extreme zoom before it leaves no trace.
    EXPECT_NEAR(rig.view.zoom(), 60000, 1e-6);
}

TEST(ReviewView, PictureWithoutPixelsShowsNothingAndKeepsItsZoom) {
    Rig rig(QSize(0, 0));
    // With no width or height there is no ratio to fit by, so the zoom stays as it was.
    rig.view.fit();
    EXPECT_EQ(rig.view.zoom(), 100);
    rig.view.zoomIn();
    EXPECT_NEAR(rig.view.zoom(), 120, 1e-9);
    EXPECT_TRUE(rig.scene.renderWithObjects().isNull());
    rig.view.grab(); // paints without a picture
}

TEST(HalfScale, AveragesEachTwoByTwoBlock) {
    // Odd sizes round down: of 5 by 3 pixels, the last column and row fall away and 2 by 1 remain.
    QImage picture(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgb(x * 50, y * 100, (x + y) % 2 ? 255 : 0));
    const QImage half = halfScale(picture);
    ASSERT_EQ(half.size(), QSize(2, 1));
    // The added 2 rounds to nearest: two of the four blue values are 255, and (510 + 2) / 4 is 128
    // where plain division would give 127.
    EXPECT_EQ(half.pixel(0, 0), qRgb((0 + 50 + 0 + 50 + 2) / 4, (0 + 0 + 100 + 100 + 2) / 4, 128));
    EXPECT_EQ(half.pixel(1, 0), qRgb((100 + 150 + 100 + 150 + 2) / 4, 50, 128));
    // A single row or column pairs with itself.
    EXPECT_EQ(halfScale(picture.copy(0, 0, 1, 1)).pixel(0, 0), picture.pixel(0, 0));
    EXPECT_EQ(halfScale(picture.copy(0, 0, 4, 1)).size(), QSize(2, 1));
}

TEST(ReviewView, ShowsThePictureAndItsObjectsInPlaceAtEveryZoom) {
    // Green band on top, red left half, blue right half; a white mark at (1000, 500).
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Each temporary painter ends with its statement, which frees the picture for the next. Green
    // comes last so that it covers the top of both halves.
    QPainter(&picture).fillRect(800, 0, 800, 900, Qt::blue);
    QPainter(&picture).fillRect(0, 0, 1600, 100, Qt::green);
    ReviewScene scene;
    scene.setPicture(picture);
    scene.addObject(std::make_unique<Mark>(QRectF(1000, 500, 40, 40), Qt::white));
    ReviewView view(&scene);
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const double zoom : {50.0, 37.5, 23.0, 100.0, 300.0}) {
        view.setZoom(zoom);
        // This is the middle of the white mark, so the mark is in sight at every zoom.
        view.centerOn(1020, 520);
        const QImage shown = view.viewport()->grab().toImage();
        const auto at = [&](QPointF scenePoint) {
            return shown.pixelColor(view.mapFromScene(scenePoint));
        };
        // Each probe lies at least 20 picture pixels from the nearest colour border, so smoothing
        // at an edge does not reach it.
        const std::pair<QPointF, QColor> probes[] = {
            {{1020, 520}, Qt::white}, {{1000 - 40, 520}, Qt::blue}, {{780, 520}, Qt::red},
            {{850, 60}, Qt::green},   {{850, 140}, Qt::blue},
        };
        for (const auto& [point, colour] : probes) {
            // At 300 % the view shows only about 267 by 200 picture pixels round the mark, so the
            // farther probes are out of sight.
            if (!view.viewport()->rect().contains(view.mapFromScene(point)))
                continue;
            // The wide tolerance of 40 allows for scaling, yet the colours used differ from one
            // another by 255 in some channel.
            const QColor got = at(point);
            EXPECT_TRUE(std::abs(got.red() - colour.red()) < 40 &&
                        std::abs(got.green() - colour.green()) < 40 &&
                        std::abs(got.blue() - colour.blue()) < 40)
                << zoom << "% at " << point.x() << "," << point.y() << ": "
                << qPrintable(got.name());
        }
    }
}
