/*
 * Builds the widgets of the review window and lays them out in one column: annotation bar, view
 * and bottom bar. The small helpers create a control, name it, give it its hint and, for buttons
 * and bevels, append it to the parent's layout, so the order of the calls is the order on screen.
 * Widgets belong to their Qt parents, and the members are plain pointers that stay null until
 * setupUi has run. Handlers and the starting visibility of the annotation bar are left to the
 * window.
 */
#include "review/TPrvWndUi.h"

#include "review/ReviewGlyphs.h"
#include "review/bar/ColorSelector.h"
#include "review/bar/MagnificationEdit.h"
#include "review/bar/PenStyleSelector.h"
#include "review/bar/PenWidthSelector.h"
#include "review/measure/MeasureUnits.h"
#include "review/view/ReviewView.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int BottomBarHeight = 39;
constexpr int TopBarHeight = 33;
// Eight buttons of 26 and a margin of 1 on each side take 210 of the 211 units of width; a
// button's 31 and the two margins make up the height of 33. A ninth button or a larger one needs a
// larger panel.
constexpr QSize ButtonPanelSize(211, 33);
constexpr QSize ButtonSize(26, 31);
constexpr QSize GlyphSize(20, 20);
constexpr int SelectorWidth = 68;
constexpr int UnitWidth = 84;

QFrame* panel(QWidget* parent, const char* name, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedHeight(height);
    return frame;
}

// Returns the widget in its own type, so that the result can be stored in the matching member
// without a cast. Refusing the focus keeps the keys with the view while the bar is used.
template <class W> W* named(W* widget, const char* name, const char* hint) {
    widget->setObjectName(QLatin1String(name));
    widget->setToolTip(QLatin1String(hint));
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

// The parent must already have its layout, since the line is appended to it; button() has the same
// need.
QFrame* bevel(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    parent->layout()->addWidget(line);
    return line;
}

QToolButton* button(QWidget* parent, const char* name, const QIcon& glyph, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setIcon(glyph);
    b->setIconSize(GlyphSize);
    b->setFixedSize(ButtonSize);
    b->setToolTip(QLatin1String(hint));
    b->setFocusPolicy(Qt::NoFocus);
    parent->layout()->addWidget(b);
    return b;
}

} // namespace

// Meant for one call on a window that has no layout yet. The view is given the scene but the scene
// is not taken over here.
void TPrvWndUi::setupUi(QDialog* window, ReviewScene* scene) {
    window->setObjectName(QStringLiteral("PrvWnd"));
    window->setWindowTitle(QStringLiteral("Preview"));

    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    spSkinPanel3 = panel(window, "spSkinPanel3", TopBarHeight);
    // Hidden until the window knows from its handover whether to show the bar.
    spSkinPanel3->hide();
    column->addWidget(spSkinPanel3);
    // Follows the creation of spSkinPanel3, in which it lays out its controls.
    buildAnnotationBar(window);

    ImageView = new ReviewView(scene, window);
    ImageView->setObjectName(QStringLiteral("ImageView"));
    // The stretch of 1 gives the view all the height the two fixed bars leave.
    column->addWidget(ImageView, 1);

    spSkinPanel1 = panel(window, "spSkinPanel1", BottomBarHeight);
    column->addWidget(spSkinPanel1);
    // Placed by the window's resize handler, centred in the bar.
    spSkinPanel2 = new QWidget(spSkinPanel1);
    spSkinPanel2->setObjectName(QStringLiteral("spSkinPanel2"));
    spSkinPanel2->setFixedSize(ButtonPanelSize);
    // Centred vertically for good: (39 - 33) / 2 leaves 3 above the panel. The 0 is a placeholder
    // for the position across.
    spSkinPanel2->move(0, (BottomBarHeight - ButtonPanelSize.height()) / 2);
    auto* row = new QHBoxLayout(spSkinPanel2);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    SaveBtn = button(spSkinPanel2, "SaveBtn", ReviewGlyphs::save(), "Save");
    DeleteBtn = button(spSkinPanel2, "DeleteBtn", ReviewGlyphs::deletePhoto(), "Delete");
    CopyBtn = button(spSkinPanel2, "CopyBtn", ReviewGlyphs::copy(), "Copy image to clipboard");
    ZoomInBtn = button(spSkinPanel2, "ZoomInBtn", ReviewGlyphs::zoomIn(), "Zoom In");
    ZoomOutBtn = button(spSkinPanel2, "ZoomOutBtn", ReviewGlyphs::zoomOut(), "Zoom Out");
    SpeedButton4 = button(spSkinPanel2, "SpeedButton4", ReviewGlyphs::fit(), "Fit to window");
    SpeedButton5 =
        button(spSkinPanel2, "SpeedButton5", ReviewGlyphs::effectiveSize(), "Effective size");
    FScnBtn = button(spSkinPanel2, "FScnBtn", ReviewGlyphs::fullScreen(), "Toggle fullscreen mode");

    window->resize(DesignWidth, DesignHeight);
}

void TPrvWndUi::buildAnnotationBar(QDialog* window) {
    auto* row = new QHBoxLayout(spSkinPanel3);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(2);
    QWidget* bar = spSkinPanel3;

    PenSelect = named(new PenStyleSelector(bar), "PenSelect", "Pen Style");
    PenSelect->setFixedWidth(SelectorWidth);
    row->addWidget(PenSelect);
    PenWidthSelect = named(new PenWidthSelector(bar), "PenWidthSelect", "Pen Width");
    PenWidthSelect->setFixedWidth(SelectorWidth);
    row->addWidget(PenWidthSelect);
    PenColorSelect = named(new ColorSelector(bar), "PenColorSelect", "Pen Color");
    PenColorSelect->setFixedHeight(ButtonSize.height() - 2);
    row->addWidget(PenColorSelect);
    BtFont = button(bar, "BtFont", ReviewGlyphs::font(), "Font");
    BtFont->setCheckable(true);
    UndoBtn = button(bar, "UndoBtn", ReviewGlyphs::undo(), "Undo");
    BtHand = button(bar, "BtHand", ReviewGlyphs::freehand(), "freehand");
    BtLine = button(bar, "BtLine", ReviewGlyphs::line(), "New line annotation");
    BtBox = button(bar, "BtBox", ReviewGlyphs::box(), "New box annotation");
    BtText = button(bar, "BtText", ReviewGlyphs::text(), "New text annotation");
    Bevel1 = bevel(bar, "Bevel1");
    MeLine = button(bar, "MeLine", ReviewGlyphs::ruler(), "Ruler");
    MeMultiLine = button(bar, "MeMultiLine", ReviewGlyphs::multiRuler(), "MultiRuler");
    MeCircle = button(bar, "MeCircle", ReviewGlyphs::radiusCircle(), "Radius circle");
    MeCircleD = button(bar, "MeCircleD", ReviewGlyphs::diameterCircle(), "Diameter circle");
    MeAngle = button(bar, "MeAngle", ReviewGlyphs::angle(), "Angle");
    Bevel2 = bevel(bar, "Bevel2");

    UnitSelector = named(new QComboBox(bar), "UnitSelector", "Unit");
    // Items are added in unit order, so an item's index is the unit's number. The window stores
    // currentIndex() directly as the drawing unit, which sorting or an extra entry would upset.
    for (int unit = 0; unit < MeasureUnits::Count; ++unit)
        UnitSelector->addItem(MeasureUnits::selectorText(unit));
    UnitSelector->setCurrentIndex(MeasureUnits::Millimetres);
    // As wide as its longest unit needs in the skin's font and style, and never narrower.
    UnitSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    UnitSelector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UnitSelector->setMinimumWidth(UnitWidth);
    row->addWidget(UnitSelector);
    InfoLabel = named(new QLabel(QStringLiteral("Please enter the magnification"), bar),
                      "InfoLabel", "Please enter the magnification");
    InfoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Long translations give way to the bar's controls; the hint holds the whole text.
    InfoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label takes the bar's spare width and so pushes the magnification box to the right end.
    row->addWidget(InfoLabel, 1);
    ScaleEdit = named(new MagnificationEdit(bar), "ScaleEdit", "Please enter the magnification");
    // Undoes the refusal set by named(): a number is typed here, so the box must be able to take
    // the focus.
    ScaleEdit->setFocusPolicy(Qt::StrongFocus);
    ScaleEdit->setFixedWidth(56);
    row->addWidget(ScaleEdit);

    // Made once and kept, so that it opens again on the font chosen last.
    FontDialog1 = new QFontDialog(window);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
}

// The buttons that choose a tool; the font and undo buttons act at once and are left out.
QList<QToolButton*> TPrvWndUi::toolButtons() const {
    return {BtHand, BtLine, BtBox, BtText, MeLine, MeMultiLine, MeCircle, MeCircleD, MeAngle};
}
