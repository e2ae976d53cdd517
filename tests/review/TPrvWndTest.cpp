#include "review/TPrvWnd.h"

#include "TestObjects.h"
#include "i18n/Langchoice.h"
#include "library/media/MediaRig.h"
#include "review/history/ObjectHistory.h"
#include "review/view/ReviewScene.h"
#include "review/view/ReviewView.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QImage pattern(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
    return picture;
}

// A program folder whose language file "Test" sets every key to "k<key>", and whose "Sparse"
// sets only key 1, which this window does not use.
struct LanguageFolder {
    QTemporaryDir dir;
    QString ProgramFolder = dir.path() + "/";
    LanguageFolder() {
        QDir().mkpath(ProgramFolder + "Language");
        QFile file(ProgramFolder + "Language/Test.ini");
        file.open(QIODevice::WriteOnly);
        file.write("[Resource]\n");
        for (int key = 1; key <= 100; ++key)
            file.write(QByteArray::number(key) + "=" +
                       (key == 23 ? QByteArray("Save &As") : "k" + QByteArray::number(key)) + "\n");
        QFile sparse(ProgramFolder + "Language/Sparse.ini");
        sparse.open(QIODevice::WriteOnly);
        sparse.write("[Resource]\n1=k1\n");
    }
};

} // namespace

TEST(TPrvWnd, CreationAppliesTheTextsCopiesThePictureAndEmptiesTheUndoList) {
    LanguageFolder language;
    const QImage picture = pattern(QSize(321, 203));
    for (const bool bar : {true, false}) {
        ReviewHandover given = handoverOf(picture);
        given.ShowAnnotationBar = bar;
        given.ProgramFolder = language.ProgramFolder;
        given.LanguageName = "Test";
        TPrvWnd window(given);
        const TPrvWndUi& c = window.ui();
        EXPECT_EQ(window.windowTitle(), "k65");
        const std::pair<QWidget*, const char*> hints[] = {
            {c.SaveBtn, "Save As"},  {c.DeleteBtn, "k26"},  {c.CopyBtn, "k27"},
            {c.ZoomInBtn, "k28"},    {c.ZoomOutBtn, "k29"}, {c.SpeedButton4, "k30"},
            {c.SpeedButton5, "k31"}, {c.FScnBtn, "k32"},
        };
        for (const auto& [control, hint] : hints)
            EXPECT_EQ(control->toolTip(), hint) << qPrintable(control->objectName());
        const std::pair<const char*, int> barHints[] = {
            {"UnitSelector", 51}, {"UndoBtn", 53},   {"BtHand", 42},         {"BtLine", 43},
            {"BtBox", 44},        {"BtText", 45},    {"MeLine", 46},         {"MeMultiLine", 47},
            {"MeCircle", 48},     {"MeCircleD", 49}, {"MeAngle", 50},        {"InfoLabel", 52},
            {"ScaleEdit", 52},    {"BtFont", 41},    {"PenColorSelect", 40}, {"PenWidthSelect", 39},
            {"PenSelect", 38},
        };
        for (const auto& [name, key] : barHints)
            EXPECT_EQ(window.findChild<QWidget*>(name)->toolTip(), "k" + QString::number(key))
                << name;
        EXPECT_EQ(c.InfoLabel->text(), "k52");
        EXPECT_EQ(window.measurementsMenu()->actions().at(0)->text(), "k77");
        EXPECT_EQ(window.measurementsMenu()->actions().at(1)->text(), "k78");

        EXPECT_EQ(window.scene().picture(), picture); // pixel for pixel
        EXPECT_EQ(window.scene().pictureRect(), QRectF(0, 0, 321, 203));
        EXPECT_EQ(window.ui().ImageView->zoom(), 100);
        EXPECT_EQ(window.borderStyle(), TPrvWnd::BorderStyle::Sizeable);
        EXPECT_EQ(window.history().savedStates(), 0);
        EXPECT_EQ(window.history().stack().count(), 0);
        EXPECT_EQ(window.size(), QSize(877, 595));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(c.spSkinPanel3->isVisible(), bar);
        EXPECT_EQ(c.spSkinPanel1->height(), 39);
        EXPECT_EQ(c.spSkinPanel1->width(), 877);
        EXPECT_EQ(c.spSkinPanel2->x(), (877 - 211) / 2);
        window.resize(820, 500);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.spSkinPanel2->x(), (820 - 211) / 2);
    }
    // A language file without these keys empties every hint: each row is of the kind that always
    // applies.
    ReviewHandover given = handoverOf(picture);
    given.ProgramFolder = language.ProgramFolder;
    given.LanguageName = "Sparse";
    TPrvWnd sparse(given);
    EXPECT_EQ(sparse.windowTitle(), "");
    EXPECT_EQ(sparse.ui().ZoomInBtn->toolTip(), "");
    // The measurements menu, new in this window, falls back to its English texts.
    EXPECT_EQ(sparse.measurementsMenu()->actions().at(0)->text(), "Copy measurements");
    // A language file that cannot be loaded leaves the window's own texts.
    given.LanguageName = "Missing";
    TPrvWnd missing(given);
    EXPECT_EQ(missing.ui().ZoomInBtn->toolTip(), "Zoom In");
    EXPECT_EQ(missing.measurementsMenu()->actions().at(0)->text(), "Copy measurements");
}

TEST(TPrvWnd, TheUnitSelectorShowsEveryUnitWholeInEverySkin) {
    const QString before = qApp->styleSheet();
    for (const QString& skin : {QString(), QStringLiteral("skin1.qss"), QStringLiteral("skin2.qss"),
                                QStringLiteral("skin3.qss")}) {
        QFile sheet(QStringLiteral(TAVORIN_SKINS "/") + skin);
        qApp->setStyleSheet(skin.isEmpty() || !sheet.open(QIODevice::ReadOnly)
                                ? QString()
                                : QString::fromUtf8(sheet.readAll()));
        TPrvWnd window(handoverOf(pattern(QSize(64, 48))));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QComboBox* units = window.ui().UnitSelector;
        QStyleOptionComboBox option;
        option.initFrom(units);
        option.editable = false;
        const QRect field = units->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, units);
        for (int i = 0; i < units->count(); ++i)
            EXPECT_GE(field.width(), units->fontMetrics().horizontalAdvance(units->itemText(i)))
                << qPrintable(units->itemText(i)) << " in " << qPrintable(skin);
    }
    qApp->setStyleSheet(before);
}

TEST(TPrvWnd, OddPicturesOpenAndStayUsable) {
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(10000, 8000)}) {
        const QImage picture = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
        TPrvWnd window(handoverOf(picture));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const TPrvWndUi& c = window.ui();
        EXPECT_EQ(c.SaveBtn->isEnabled(), !size.isEmpty()) << size.width();
        for (QToolButton* b : {c.ZoomInBtn, c.ZoomOutBtn, c.SpeedButton4, c.SpeedButton5}) {
            QTest::mouseClick(b, Qt::LeftButton);
            window.grab();
        }
        EXPECT_EQ(c.ImageView->zoom(), 100);
        c.SpeedButton4->click();
        if (size.width() == 10000) {
            EXPECT_LT(c.ImageView->zoom(), 10);
        }
    }
}

TEST(TPrvWnd, FullScreenFollowsTheMainWindowTheButtonAndEscape) {
    using Style = TPrvWnd::BorderStyle;
    struct Case {
        bool ownerFullScreen;
        const char* steps; // b: FScnBtn, e: Escape on the window, v: Escape on the view
        Style style;
        bool maximised;
    };
    const Case cases[] = {
        {false, "", Style::Sizeable, false}, {true, "", Style::None, true},
        {false, "e", Style::Single, false},  {false, "v", Style::Single, false},
        {false, "b", Style::None, true},     {false, "bb", Style::Single, false},
        {true, "e", Style::Single, false},   {true, "b", Style::Single, false},
        {true, "eb", Style::None, true},     {false, "bv", Style::Single, false},
    };
    for (const Case& c : cases) {
        TPrvWnd window(handoverOf(pattern(QSize(64, 48)), c.ownerFullScreen));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'b')
                QTest::mouseClick(window.ui().FScnBtn, Qt::LeftButton);
            else
                QTest::keyClick(*s == 'e' ? static_cast<QWidget*>(&window) : window.ui().ImageView,
                                Qt::Key_Escape);
        }
        EXPECT_EQ(window.borderStyle(), c.style) << c.steps;
        EXPECT_EQ(window.isMaximized(), c.maximised) << c.steps;
        EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), c.style == Style::None)
            << c.steps;
        EXPECT_TRUE(window.isVisible()) << c.steps; // Escape never closes the window
        if (c.style == Style::Single) {
            // Back at its normal size, and fixed there.
            EXPECT_EQ(window.minimumSize(), QSize(877, 595)) << c.steps;
            EXPECT_EQ(window.maximumSize(), QSize(877, 595)) << c.steps;
        }
    }
}

TEST(TPrvWnd, FullScreenSwitchesInsideTheModalLoopWithoutEndingIt) {
    TPrvWnd window(handoverOf(pattern(QSize(64, 48))));
    bool stillShown = false;
    QTimer::singleShot(0, &window, [&] {
        window.FScnBtnClick();
        QTimer::singleShot(50, &window, [&] {
            window.FScnBtnClick();
            QTimer::singleShot(50, &window, [&] {
                stillShown = window.isVisible();
                window.accept();
            });
        });
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(stillShown);
}

TEST(TPrvWnd, ZoomShortcutsDoWhatTheButtonsDo) {
    TPrvWnd window(handoverOf(pattern(QSize(1600, 1200))));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* view = window.ui().ImageView;
    ReviewView* v = window.ui().ImageView;
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(v->zoom(), 120, 1e-9);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(v->zoom(), 90, 1e-9);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_NEAR(v->zoom(), v->fitZoom(), 1e-9);
    QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(v->zoom(), 100);
}

TEST(TPrvWnd, DeleteRemovesTheEntryAndItsFileAndClosesTheWindow) {
    MediaRig rig;
    const QString a = rig.addPhoto("a"), b = rig.addPhoto("b");
    rig.library->preview().MView1MouseMove(1);
    ReviewHandover given = handoverOf(rig.library->preview().picture());
    given.commands = &rig.library->commands();
    given.dialogs = &rig.library->dialogs();
    TPrvWnd window(given);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.ui().DeleteBtn, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(rig.fileNames(rig.MView1), QStringList{"a.jpg"});
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(QFileInfo::exists(a));
}

TEST(TPrvWnd, CopyPutsTheStoredPhotoOnTheClipboardWithoutTheObjects) {
    MediaRig rig;
    rig.addPhoto("a", QSize(64, 48), Qt::green);
    rig.library->preview().MView1MouseMove(0);
    ReviewHandover given = handoverOf(rig.library->preview().picture());
    given.commands = &rig.library->commands();
    given.dialogs = &rig.library->dialogs();
    TPrvWnd window(given);
    window.scene().addObject(std::make_unique<Mark>(QRectF(0, 0, 64, 48), Qt::red));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window.ui().CopyBtn, Qt::LeftButton);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(64, 48));
    const QColor middle = copied.pixelColor(32, 24);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.red(), 40);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/bmp"));
}

TEST(TPrvWnd, TheMeasurementsTableIsOfferedBesideThePhotoUnderItsName) {
    MediaRig rig;
    rig.addPhoto("a");
    const QString b = rig.addPhoto("b.2");
    rig.library->preview().MView1MouseMove(1);
    ReviewHandover given = handoverOf(rig.library->preview().picture());
    given.commands = &rig.library->commands();
    given.dialogs = &rig.library->dialogs();
    QString offered;
    given.measurementsFile = [&](QWidget*, const QString& proposed) {
        offered = proposed;
        return QString(); // cancelled: nothing is written
    };
    TPrvWnd window(given);
    window.SaveMeasurementsClick();
    EXPECT_EQ(QFileInfo(offered).absoluteFilePath(),
              QFileInfo(b).absoluteDir().filePath("b.2.csv"));
    EXPECT_FALSE(QFileInfo::exists(offered));
}
