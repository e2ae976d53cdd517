/*
 * Drives a review window with mouse and key events and checks the objects, labels, history, table
 * and saved pixels that result. Drawing opens the window and turns scene points into viewport
 * points, so a test chooses a tool, drags or clicks, and then reads the objects by their place in
 * drawing order. paintedByOnePainter repaints a scene in the plainest way, as the reference for
 * what the scene itself renders.
 */
#include "TestObjects.h"
#include "review/TPrvWnd.h"
#include "review/bar/ColorSelector.h"
#include "review/bar/MagnificationEdit.h"
#include "review/history/ObjectHistory.h"
#include "review/objects/AngleObject.h"
#include "review/objects/LineObject.h"
#include "review/objects/MultiRulerObject.h"
#include "review/objects/RulerObject.h"
#include "review/objects/TextObject.h"
#include "review/tools/Tool.h"
#include "review/view/ReviewScene.h"
#include "review/view/ReviewView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <span>

namespace {

// A review window on a 640 × 480 picture, shown at 100 %, driven with the mouse.
struct Drawing {
    std::unique_ptr<TPrvWnd> window;
    ReviewView* view = nullptr;
    QString tableFile; // what the measurements' save dialog answers
    explicit Drawing(QSize size = QSize(640, 480), Calibration calibration = Calibration()) {
        QImage picture(size, QImage::Format_RGB32);
        // An even grey, so that a pixel of any other colour must come from an object.
        picture.fill(QColor(128, 128, 128));
        ReviewHandover given = handoverOf(picture);
        given.calibration = calibration;
        // Reads tableFile when the dialog would open, so a test may set it after the window
        // exists. The function holds the address of this object, which therefore must not be
        // moved.
        given.measurementsFile = [this](QWidget*, const QString&) {
            return tableFile;
        };
        window = std::make_unique<TPrvWnd>(given);
        window->resize(1000, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = window->ui().ImageView;
    }
    QPoint at(QPointF scene) const { return view->mapFromScene(scene); }
    // Builds the event by hand in order to state which buttons are held: with the left one it is
    // part of a drag, with none it is a hover.
    void moveTo(QPointF scene, Qt::MouseButtons buttons) const {
        const QPointF p = at(scene);
        QMouseEvent move(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton,
                         buttons, {});
        QApplication::sendEvent(view->viewport(), &move);
    }
    // Moves in four equal steps between press and release: from x = 100 to 200 they fall at 125,
    // 150, 175 and 200. The last step is already at the end point, so the release adds no
    // movement.
    void drag(QPointF from, QPointF to) const {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(from));
        for (int i = 1; i <= 4; ++i)
            moveTo(from + (to - from) * i / 4, Qt::LeftButton);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(to));
    }
    // A press and release at one point with no move between, which the tools must tell apart from
    // a drag.
    void click(QPointF point) const {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(point));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(point));
    }
    void choose(QToolButton* tool) const { QTest::mouseClick(tool, Qt::LeftButton); }
    ReviewScene& scene() const { return window->scene(); }
    const TPrvWndUi& ui() const { return window->ui(); }
    // Gives null when the object is of another kind, and throws when there is no object at that
    // place.
    template <class T> T* object(size_t i) const {
        return dynamic_cast<T*>(scene().objects().at(i));
    }
    // One object with each drag tool over its area, "Text" typed into the text box, and an
    // angle at the bottom left: every kind of object.
    void drawEveryKind(std::span<const std::pair<QToolButton*, QRectF>> drawn) const {
        // Each rectangle is read as a drag: its corner is the start and its size the distance. One
        // of height 0, such as {470, 60, 40, 0}, drags level from (470, 60) to (510, 60).
        for (const auto& [tool, area] : drawn) {
            choose(tool);
            drag(area.topLeft(), area.bottomRight());
        }
        QTest::keyClicks(view, "Text");
        // Adds one object to those listed, so a test expects one more than its table has rows. The
        // drag sets the first end and the vertex, and the click sets the second end.
        choose(ui().MeAngle);
        drag(QPointF(100, 400), QPointF(200, 400));
        click(QPointF(200, 330));
    }
    void typeMagnification(const char* text) const {
        QLineEdit* edit = ui().ScaleEdit->findChild<QLineEdit*>();
        // Selects the old number so that the typed text replaces it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(ui().ScaleEdit, text);
    }
};

// The picture with every object painted over it by one painter, in stacking order.
QImage paintedByOnePainter(ReviewScene& scene) {
    QImage expected = scene.picture().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&expected);
    // These have to be the hints the scene renders with, or smoothed edges would differ although
    // the objects are right.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    std::vector<ReviewObject*> stacked = scene.objects();
    // Stable, so objects of equal height in the stack keep the order they were drawn in.
    std::stable_sort(stacked.begin(), stacked.end(),
                     [](auto* a, auto* b) { return a->zValue() < b->zValue(); });
    // Paints an item and then its children over it. A hidden item returns at once, which leaves
    // out its children too. It is a std::function because it has to call itself.
    const std::function<void(QGraphicsItem*)> paintTree = [&](QGraphicsItem* item) {
        if (!item->isVisible())
            return;
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        painter.save();
        // Takes the item's own coordinates to the scene's, which are the picture's pixels. The
        // save and restore around it keep one item's transform and pen from reaching the next.
        painter.setTransform(item->sceneTransform());
        item->paint(&painter, &option, nullptr);
        painter.restore();
        for (QGraphicsItem* child : item->childItems())
            paintTree(child);
    };
    for (ReviewObject* object : stacked)
        paintTree(object);
    return expected;
}

} // namespace

TEST(MeasuringTools, ADragDrawsAndAPlainClickDrawsOnlyWhereTheToolSaysSo) {
    struct Case {
        const char* button;
        int afterDrag, afterClick; // objects in the scene
    };
    const Case cases[] = {
        {"BtHand", 1, 1},   {"BtLine", 1, 1},    {"BtBox", 1, 1},  {"MeLine", 1, 1},
        {"MeCircle", 1, 1}, {"MeCircleD", 1, 1}, {"BtText", 1, 2},
    };
    for (const Case& c : cases) {
        Drawing d;
        d.choose(d.window->findChild<QToolButton*>(c.button));
        d.click(QPointF(50, 50)); // before any drag: only a text box comes of it
        // The objects that one plain click makes: 1 for the text tool and 0 for the others. The
        // text tool thus counts 1, 2, 3 through the steps below, where the others count 0, 1, 1.
        const int first = c.afterClick - c.afterDrag;
        EXPECT_EQ(int(d.scene().objects().size()), first) << c.button;
        d.drag(QPointF(100, 100), QPointF(200, 150));
        EXPECT_EQ(int(d.scene().objects().size()), first + 1) << c.button;
        d.click(QPointF(300, 300));
        EXPECT_EQ(int(d.scene().objects().size()), first + 1 + (c.afterClick - c.afterDrag))
            << c.button;
        // The tool stays chosen.
        d.drag(QPointF(300, 100), QPointF(400, 200));
        // At least, not exactly, because the text tool also made a box from the click before: it
        // has 4 objects by now, against a bound of 3.
        EXPECT_GE(int(d.scene().objects().size()), first + 2) << c.button;
    }
}

TEST(MeasuringTools, TheRulerReadsInTheCalibratedUnitAndRelabelsOnAMagnificationChange) {
    Drawing d;
    EXPECT_EQ(d.ui().UnitSelector->currentText(), "mm");
    d.choose(d.ui().MeLine);
    d.drag(QPointF(100, 100), QPointF(200, 100));
    auto* first = d.object<RulerObject>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->line().length(), 100);
    EXPECT_EQ(first->label(), "3.78 mm"); // M = 1

    d.typeMagnification("36");
    EXPECT_EQ(d.ui().ScaleEdit->value(), 36);
    // The ruler already drawn changes its label; it does not keep the scale it was drawn at.
    EXPECT_EQ(first->label(), "1.41 mm");

    d.ui().UnitSelector->setCurrentIndex(4); // cm
    d.drag(QPointF(100, 200), QPointF(200, 200));
    auto* second = d.object<RulerObject>(1);
    EXPECT_EQ(second->label(), "0.14 cm");
    EXPECT_EQ(first->label(), "1.41 mm"); // keeps the unit it was drawn in

    // Pixels read with the magnification itself; the calibrated rulers keep their scale.
    d.ui().UnitSelector->setCurrentIndex(0);
    d.drag(QPointF(100, 300), QPointF(200, 300));
    auto* third = d.object<RulerObject>(2);
    // 100 pixels × magnification 36. The label below follows the magnification in the same way:
    // 100 × 2 = 200.
    EXPECT_EQ(third->label(), "3600.00 pixels");
    EXPECT_EQ(first->label(), "1.41 mm");
    d.typeMagnification("2");
    EXPECT_EQ(third->label(), "200.00 pixels");
    // 100 / 2.345 × 25.4 / 300 = 3.61 mm, at a picture height of 480.
    EXPECT_EQ(first->label(), "3.61 mm");    // V(2) = 2.345
    d.ui().UnitSelector->setCurrentIndex(5); // back to mm: nothing drawn changes
    EXPECT_EQ(third->label(), "200.00 pixels");
    EXPECT_EQ(first->label(), "3.61 mm");
}

TEST(MeasuringTools, TheMagnificationHoldsItsRange) {
    Drawing d;
    MagnificationEdit* edit = d.ui().ScaleEdit;
    struct Case {
        const char* typed;
        int value;
    };
    // The range is 1 to 600, and values outside it go to the nearer end. Characters that are not
    // digits have no effect, so "abc" leaves the 1 set before it and "12x" reads as 12.
    const Case cases[] = {{"36", 36}, {"700", 600}, {"0", 1}, {"abc", 1}, {"12x", 12}};
    for (const Case& c : cases) {
        // Put back before each case, so that no result can be left over from the one before.
        edit->setValue(1);
        d.typeMagnification(c.typed);
        EXPECT_EQ(edit->value(), c.value) << c.typed;
    }
    edit->setValue(5);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);
    // A step up followed by a step down has to end where it began.
    EXPECT_EQ(edit->value(), 5);
}

TEST(MeasuringTools, UndefinedScalesReadInPixels) {
    Calibration negative;
    // Makes V negative at both magnifications used here: −5.9875 at 1 and −1 at 36. The second
    // pair has no scale for another reason, a picture of height 0.
    negative.CalibBase = -1;
    for (const auto& [size, calibration] :
         {std::pair{QSize(640, 480), negative}, std::pair{QSize(0, 0), Calibration()}}) {
        Drawing d(size, calibration);
        d.choose(d.ui().MeLine);
        // Added directly rather than dragged, since the second case has no picture to draw on. The
        // ruler asks for millimetres, and its label shows that it fell back to pixels.
        auto ruler = std::make_unique<RulerObject>(ObjectStyle(), MeasureUnits::Millimetres, 12,
                                                   QLineF(0, 0, 100, 0));
        auto* added = static_cast<RulerObject*>(d.scene().addObject(std::move(ruler)));
        EXPECT_EQ(added->label(), "100.00 pixels");
        d.typeMagnification("36");
        // Not 3600.00: the fallback counts plain pixels, whereas a ruler drawn in the pixel unit
        // is multiplied by the magnification.
        EXPECT_EQ(added->label(), "100.00 pixels");
    }
}

TEST(MeasuringTools, TheMultiRulerChainsAndTheAngleTakesThreePoints) {
    Drawing d;
    d.choose(d.ui().MeMultiLine);
    // The drag gives the first two points and each click one more: four points, three segments and
    // so three labels and three measurements, all in a single object.
    d.drag(QPointF(100, 100), QPointF(200, 100));
    d.click(QPointF(200, 200));
    d.click(QPointF(300, 200));
    ASSERT_EQ(d.scene().objects().size(), 1u);
    auto* chain = d.object<MultiRulerObject>(0);
    ASSERT_NE(chain, nullptr);
    // The points lie half a pixel further than the places clicked, in the middle of the pixel
    // under the mouse.
    EXPECT_EQ(chain->points(), QPolygonF({QPointF(100.5, 100.5), QPointF(200.5, 100.5),
                                          QPointF(200.5, 200.5), QPointF(300.5, 200.5)}));
    EXPECT_EQ(chain->labels(), QStringList({"3.78 mm", "3.78 mm", "3.78 mm"}));
    EXPECT_EQ(d.scene().measurements().size(), 3u);
    d.window->UndoBtnClick(); // each click was a change
    // One undo takes back one click, from four points to three. The object is looked up again here
    // rather than read through chain, which was fetched before the undo.
    EXPECT_EQ(d.object<MultiRulerObject>(0)->points().size(), 3);

    d.choose(d.ui().MeAngle);
    d.drag(QPointF(300, 50), QPointF(400, 50)); // first end to the vertex
    d.moveTo(QPointF(400, 120), Qt::NoButton);  // the second segment follows
    d.click(QPointF(400, 150));
    auto* angle = d.object<AngleObject>(1);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->label(), QString("90.00") + QChar(0x00B0));
    // The third point completes the angle, so the tool must not go on following the mouse.
    EXPECT_FALSE(d.window->tool()->drawing());
    d.typeMagnification("36"); // angles ignore scale and unit
    EXPECT_EQ(angle->label(), QString("90.00") + QChar(0x00B0));
}

TEST(MeasuringTools, TemplateChangesReachOnlyLaterObjectsAndTheFontTheTextBeingTyped) {
    Drawing d;
    d.choose(d.ui().BtLine);
    d.drag(QPointF(10, 10), QPointF(100, 10));
    d.window->PenColorSelectSelectColor(ColorSelector::cell(13));
    d.window->PenWidthSelectSelect(8);
    d.window->PenSelectSelectPenStyle(1);
    d.drag(QPointF(10, 50), QPointF(100, 50));
    // The first line was drawn before the three changes and the second after them, so the first
    // has to keep red, width 1 and a solid pen.
    const ObjectStyle& first = d.object<LineObject>(0)->style();
    const ObjectStyle& second = d.object<LineObject>(1)->style();
    EXPECT_EQ(first.colour, QColor(Qt::red));
    EXPECT_EQ(first.width, 1);
    EXPECT_EQ(first.pen().style(), Qt::SolidLine);
    EXPECT_EQ(second.colour, QColor(0, 0, 255));
    EXPECT_EQ(second.width, 8);
    EXPECT_EQ(second.pen().style(), Qt::DashLine);

    d.choose(d.ui().BtText);
    d.click(QPointF(50, 200));
    auto* typing = d.object<TextObject>(2);
    ASSERT_NE(typing, nullptr);
    EXPECT_TRUE(typing->isEditing()); // open for typing at once
    // The size of the line before it (and taller as the text needs).
    EXPECT_EQ(typing->box().width(), d.object<LineObject>(1)->boundingRect().width());
    EXPECT_GE(typing->box().height(), d.object<LineObject>(1)->boundingRect().height());
    QTest::keyClicks(d.view, "cell");
    EXPECT_EQ(typing->text(), "cell");
    EXPECT_EQ(typing->style().font.family(), d.ui().FontDialog1->currentFont().family());

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(24);
    // Queued before BtFontClick, which waits in the font dialog: the timer fires inside that wait,
    // and sets and accepts the font there.
    QTimer::singleShot(0, d.window.get(), [&] {
        d.ui().FontDialog1->setCurrentFont(chosen);
        d.ui().FontDialog1->accept();
    });
    d.window->BtFontClick();
    // 24 points are 24 × 96 / 72 = 32 pixels at 96 dots per inch.
    EXPECT_EQ(typing->style().font.pixelSize(), 32);
    d.click(QPointF(300, 300)); // typing ends, a new box opens
    EXPECT_FALSE(typing->isEditing());
    // The new box starts with the font just chosen, so the choice went into the template as well
    // as the open text.
    EXPECT_EQ(d.object<TextObject>(3)->style().font.pixelSize(), 32);
}

TEST(MeasuringTools, UndoAfterTwentyOneRulersLeavesTheFirst) {
    Drawing d;
    d.choose(d.ui().MeLine);
    // The rulers are 100, 101 and so on up to 120 pixels long, so a length tells which one is
    // left.
    for (int i = 0; i < 21; ++i)
        d.drag(QPointF(10, 10 + i * 20), QPointF(110 + i, 10 + i * 20));
    ASSERT_EQ(d.scene().objects().size(), 21u);
    // 10 clicks and 12 key presses make 22 undos for 21 rulers, yet one ruler stays: the history
    // goes back 20 steps, and the undos beyond that do nothing.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(d.ui().UndoBtn, Qt::LeftButton);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(d.view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(d.scene().objects().size(), 1u);
    EXPECT_DOUBLE_EQ(d.object<RulerObject>(0)->line().length(), 100);
}

TEST(MeasuringTools, TheMeasurementsTableFollowsDrawingUndoAndUnits) {
    Drawing d;
    d.choose(d.ui().MeLine);
    d.drag(QPointF(100, 100), QPointF(200, 100));
    d.choose(d.ui().MeCircle);
    d.drag(QPointF(300, 300), QPointF(400, 300));
    // A ruler in pixels beside them; the mm objects keep their calibrated reading (M = 1).
    d.ui().UnitSelector->setCurrentIndex(0);
    d.choose(d.ui().MeLine);
    d.drag(QPointF(100, 400), QPointF(150, 400));

    // The circle's row follows from its radius of 100 pixels, 3.7840 mm: 2π × 3.7840 = 23.7755
    // around, and π × 3.7840² = 44.9830 in area.
    d.window->CopyMeasurementsClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "#\tTool\tLength\tRadius\tCircumference\tArea\tAngle\tUnit\n"
              "1\tRuler\t3.7840\t\t\t\t\tmm\n"
              "2\tRadius circle\t\t3.7840\t23.7755\t44.9830\t\tmm\n"
              "3\tRuler\t50.0000\t\t\t\t\tpixels\n")
        << qPrintable(QGuiApplication::clipboard()->text());

    QTest::keyClick(d.view, Qt::Key_Z, Qt::ControlModifier); // the last ruler goes
    QTemporaryDir dir;
    // Set before the menu entry is triggered, since that is when the window asks for the file
    // name.
    d.tableFile = dir.filePath("table.csv");
    QMenu* menu = d.window->measurementsMenu();
    EXPECT_EQ(menu->actions().at(0)->text(), "Copy measurements");
    EXPECT_EQ(menu->actions().at(1)->text(), "Save measurements...");
    // The second entry, whose text was just checked; it writes the two rows left after the undo.
    menu->actions().at(1)->trigger();
    QFile file(d.tableFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "#,Tool,Length,Radius,Circumference,Area,Angle,Unit\r\n"
                              "1,Ruler,3.7840,,,,,mm\r\n"
                              "2,Radius circle,,3.7840,23.7755,44.9830,,mm\r\n");
}

TEST(MeasuringTools, SaveWritesEveryKindOfObject) {
    Drawing d;
    // The position in this list is also the object's index in the scene: the text box is number 7
    // below.
    const std::pair<QToolButton*, QRectF> drawn[] = {
        {d.ui().BtHand, {20, 20, 60, 40}},        {d.ui().BtLine, {120, 20, 60, 40}},
        {d.ui().BtBox, {220, 20, 60, 40}},        {d.ui().MeLine, {320, 20, 60, 40}},
        {d.ui().MeCircle, {470, 60, 40, 0}},      {d.ui().MeCircleD, {40, 200, 80, 0}},
        {d.ui().MeMultiLine, {220, 200, 60, 40}}, {d.ui().BtText, {360, 200, 120, 40}},
    };
    d.drawEveryKind(drawn);
    ASSERT_EQ(d.scene().objects().size(), 9u);

    auto* text = d.object<TextObject>(7);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Text");
    // Rendering ends the typing, which the next check relies on.
    const QImage saved = d.scene().renderWithObjects();
    EXPECT_FALSE(text->isEditing()); // no typing frame in the file
    for (ReviewObject* object : d.scene().objects()) {
        // The bounds are widened to whole pixels and cut to the picture, because an object or its
        // label may reach past the edge, where there is no pixel to read.
        const QRect area = object->sceneBoundingRect().toAlignedRect() & saved.rect();
        int changed = 0;
        // Adds 1 for each pixel that is no longer the grey of the empty picture. Asking for more
        // than 20 keeps a few stray pixels from passing for a drawn object.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                changed += saved.pixel(x, y) != qRgb(128, 128, 128);
        EXPECT_GT(changed, 20) << typeid(*object).name();
    }
}

TEST(MeasuringTools, SaveGivesThePixelsOfOnePainterWhateverTheGroupsOfObjects) {
    Drawing d;
    const std::pair<QToolButton*, QRectF> drawn[] = {
        // Areas that meet: one group.
        {d.ui().BtHand, {20, 20, 60, 40}},
        {d.ui().BtLine, {120, 20, 60, 40}},
        {d.ui().BtBox, {60, 40, 240, 100}},
        {d.ui().MeLine, {320, 30, 60, 40}},
        // Groups of their own, side by side.
        {d.ui().MeCircle, {470, 220, 40, 0}},
        {d.ui().MeCircleD, {40, 230, 80, 0}},
        {d.ui().MeMultiLine, {220, 330, 60, 40}},
        {d.ui().BtText, {360, 300, 120, 40}},
        // Its label reaches past the picture's bottom.
        {d.ui().MeLine, {500, 440, 100, 38}},
    };
    d.drawEveryKind(drawn);
    ASSERT_EQ(d.scene().objects().size(), 10u);
    // Drawn last, lowest in the stack, beneath the lines above whose rows it starts.
    d.scene()
        .addObject(std::make_unique<Mark>(QRectF(30.5, 45.25, 120, 30), Qt::blue))
        ->setZValue(-1);
    // Smoothed edges depend on the exact fraction, so rendering in groups must not round an
    // object's position to whole pixels.
    d.scene().objects()[3]->setPos(0.37, 0.61); // moved by a fraction of a pixel

    // The scene renders first because that closes the text box being typed in; the reference
    // painter would otherwise draw it while still open for editing.
    const QImage saved = d.scene().renderWithObjects();
    const QImage expected = paintedByOnePainter(d.scene());
    ASSERT_EQ(saved.size(), expected.size());
    // Counted over the whole picture and checked once, with no tolerance: a single pixel that is
    // off fails the test, and the number shows how far the two pictures differ.
    int differing = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            differing += saved.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
}
