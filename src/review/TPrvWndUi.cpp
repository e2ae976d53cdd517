#include "review/TPrvWndUi.h"

#include "review/ReviewGlyphs.h"
#include "review/view/ReviewView.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int BottomBarHeight = 39;
constexpr int TopBarHeight = 33;
constexpr QSize ButtonPanelSize(211, 33);
constexpr QSize ButtonSize(26, 31);
constexpr QSize GlyphSize(20, 20);

QFrame* panel(QWidget* parent, const char* name, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedHeight(height);
    return frame;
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

void TPrvWndUi::setupUi(QDialog* window, ReviewScene* scene) {
    window->setObjectName(QStringLiteral("PrvWnd"));
    window->setWindowTitle(QStringLiteral("Preview"));

    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    spSkinPanel3 = panel(window, "spSkinPanel3", TopBarHeight);
    spSkinPanel3->hide();
    column->addWidget(spSkinPanel3);

    ImageView = new ReviewView(scene, window);
    ImageView->setObjectName(QStringLiteral("ImageView"));
    column->addWidget(ImageView, 1);

    spSkinPanel1 = panel(window, "spSkinPanel1", BottomBarHeight);
    column->addWidget(spSkinPanel1);
    // Placed by the window's resize handler, centred in the bar.
    spSkinPanel2 = new QWidget(spSkinPanel1);
    spSkinPanel2->setObjectName(QStringLiteral("spSkinPanel2"));
    spSkinPanel2->setFixedSize(ButtonPanelSize);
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
