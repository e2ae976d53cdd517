#include "TestObjects.h"
#include "review/TPrvWnd.h"
#include "review/bar/MagnificationEdit.h"
#include "review/view/ReviewScene.h"
#include "review/view/ReviewView.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Test failures show where pictures differ.
static void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
}

namespace {

constexpr QSize pictureSize(1600, 1200);

// A review window on a grey picture, shown reduced at Fit, drawn in with the mouse.
struct Window {
    std::unique_ptr<TPrvWnd> window;
    ReviewView* view = nullptr;
    Window() {
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(QColor(128, 128, 128));
        window = std::make_unique<TPrvWnd>(handoverOf(picture));
        window->resize(1000, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = window->ui().ImageView;
        window->SpeedButton4Click();
    }
    ReviewScene& scene() const { return window->scene(); }
    QWidget* port() const { return view->viewport(); }
    QPoint at(QPointF scene) const { return view->mapFromScene(scene); }
    void press(QPointF scene) const { QTest::mousePress(port(), Qt::LeftButton, {}, at(scene)); }
    void moveTo(QPointF scene) const {
        const QPointF p = at(scene);
        QMouseEvent move(QEvent::MouseMove, p, port()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(port(), &move);
    }
    void release(QPointF scene) const {
        QTest::mouseRelease(port(), Qt::LeftButton, {}, at(scene));
    }
    // What the view shows once the events of the last step are handled, as the user sees it.
    // Where a point of the picture is in what the view shows, on a screen of any pixel ratio.
    QPoint pixel(QPointF scene) const {
        return (QPointF(at(scene)) * port()->devicePixelRatioF()).toPoint();
    }
    QImage shown() const {
        QCoreApplication::processEvents();
        return port()->grab().toImage();
    }
    // Whether the pen's red shows at a point of the picture.
    bool red(QPointF scene) const {
        const QColor c = shown().pixelColor(pixel(scene));
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
};

// A window handed the objects of another as they stand now, at the same magnification, zoom
// and scroll: it draws them from nothing, so it shows what the other must show.
QImage freshlyDrawn(const Window& original) {
    Window fresh;
    fresh.window->ui().ScaleEdit->setValue(original.window->ui().ScaleEdit->value());
    fresh.scene().restore(original.scene().state());
    fresh.view->setZoom(original.view->zoom());
    fresh.view->horizontalScrollBar()->setValue(original.view->horizontalScrollBar()->value());
    fresh.view->verticalScrollBar()->setValue(original.view->verticalScrollBar()->value());
    return fresh.shown();
}

// Where two pictures of the same size differ: empty when they are alike.
QRect difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.rect() | b.rect();
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// The largest difference of a colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    return largest;
}

} // namespace

TEST(ObjectLayer, TheViewShowsObjectsWhereTheyAreAfterDrawingUndoRelabellingZoomAndPanning) {
    Window w;
    ASSERT_LT(w.view->zoom(), 100); // the objects at rest are drawn into the reduced picture
    w.window->PenColorSelectSelectColor(Qt::red);
    w.window->PenWidthSelectSelect(9);
    w.window->MeLineClick();

    const QPointF kept(450, 600); // the middle of a ruler that stays
    w.press(QPointF(200, 600));
    w.moveTo(QPointF(500, 600));
    w.release(QPointF(700, 600));
    EXPECT_TRUE(w.red(kept));
    EXPECT_EQ(difference(w.shown(), freshlyDrawn(w)), QRect());

    // While a ruler is dragged it is shown where the pointer took it, not where it was.
    w.press(QPointF(200, 900));
    w.moveTo(QPointF(700, 900));
    EXPECT_TRUE(w.red(QPointF(600, 900)));
    w.moveTo(QPointF(700, 1100));
    EXPECT_FALSE(w.red(QPointF(600, 900)));
    EXPECT_TRUE(w.red(QPointF(450, 1000)));
    w.release(QPointF(700, 1100));
    EXPECT_TRUE(w.red(QPointF(450, 1000)));
    EXPECT_EQ(difference(w.shown(), freshlyDrawn(w)), QRect());

    w.window->UndoBtnClick();
    ASSERT_EQ(w.scene().objects().size(), 1u);
    EXPECT_FALSE(w.red(QPointF(450, 1000)));
    EXPECT_TRUE(w.red(kept));
    EXPECT_EQ(difference(w.shown(), freshlyDrawn(w)), QRect());

    // A new magnification changes the label's text.
    const QImage before = w.shown();
    w.window->ui().ScaleEdit->setValue(20);
    const QImage relabelled = w.shown();
    EXPECT_NE(relabelled, before);
    EXPECT_EQ(difference(relabelled, freshlyDrawn(w)), QRect());

    // Zoomed in, still reduced: the picture is larger than the view and scrolls.
    w.window->ZoomInBtnClick();
    w.window->ZoomInBtnClick();
    ASSERT_LT(w.view->zoom(), 100);
    ASSERT_GT(w.view->verticalScrollBar()->maximum(), 0);
    for (const int scroll :
         {0, w.view->verticalScrollBar()->maximum() / 2, w.view->verticalScrollBar()->maximum()}) {
        w.view->verticalScrollBar()->setValue(scroll);
        if (w.port()->rect().contains(w.at(kept))) {
            EXPECT_TRUE(w.red(kept)) << scroll;
        }
        EXPECT_EQ(difference(w.shown(), freshlyDrawn(w)), QRect()) << scroll;
    }

    // At 100 % the scene paints every object itself.
    w.window->SpeedButton5Click();
    w.view->centerOn(kept);
    EXPECT_TRUE(w.red(kept));
    EXPECT_EQ(difference(w.shown(), freshlyDrawn(w)), QRect());
    w.window->SpeedButton4Click();
    EXPECT_TRUE(w.red(kept));
    EXPECT_EQ(difference(w.shown(), freshlyDrawn(w)), QRect());
}

TEST(ObjectLayer, AnObjectAtRestLooksAsItDidWhileDrawnAlsoWhereItReachesBeyondThePicture) {
    Window w;
    const QImage bare = w.shown();
    w.window->PenColorSelectSelectColor(Qt::red);
    w.window->MeLineClick();
    // Along the left edge: the label stands out over the grey around the picture.
    w.press(QPointF(20, 300));
    w.moveTo(QPointF(20, 700));
    const QImage drawing = w.shown(); // painted by the scene, as every object once was
    w.release(QPointF(20, 700));
    const QImage resting = w.shown(); // drawn into the picture's layer
    ASSERT_EQ(resting.size(), drawing.size());
    EXPECT_LT(difference(resting, bare).left(), w.pixel(QPointF(0, 0)).x());
    // The same but for rounding: the layer is antialiased onto the picture at once, the scene's
    // cache onto a transparent picture of its own first.
    EXPECT_LE(largestDifference(resting, drawing), 1);
}

TEST(ObjectLayer, TextIsShownWhileTypedAndAfterwardsFromTheLayer) {
    Window w;
    const QImage bare = w.shown();
    w.window->BtTextClick();
    w.press(QPointF(400, 400));
    w.moveTo(QPointF(700, 500));
    w.release(QPointF(1000, 600));
    QTest::keyClicks(w.view, "cell");
    ASSERT_EQ(w.scene().objects().size(), 1u);
    EXPECT_NE(difference(w.shown(), bare), QRect());
    w.window->MeLineClick(); // typing ends: the box comes to rest
    const QImage resting = w.shown();
    EXPECT_NE(difference(resting, bare), QRect()); // its text is drawn with the picture
    EXPECT_EQ(difference(resting, freshlyDrawn(w)), QRect());
}
