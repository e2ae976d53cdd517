/*
 * Runs the review window from opening to close. The constructor builds the controls through
 * TPrvWndUi, connects them, and then lets FormCreate fill them from the handover, an order the
 * later steps rely on. The bar's handlers write the pen, font and unit into drawing_, which
 * chooseTool passes to a new tool together with the scene and the undo history. Saving, undoing
 * and the measurements table work from that same scene. Full screen is this class's own state,
 * borderStyle_, which changes together with the window flags and size limits in setBorderStyle.
 */
#include "review/TPrvWnd.h"

#include "i18n/Langchoice.h"
#include "i18n/PreviewWindowTexts.h"
#include "library/media/FileDialogs.h"
#include "library/media/ListCommands.h"
#include "platform/ErrorReporter.h"
#include "platform/SafeSaveFile.h"
#include "review/AnnotatedSave.h"
#include "review/bar/ColorSelector.h"
#include "review/bar/MagnificationEdit.h"
#include "review/bar/PenStyleSelector.h"
#include "review/bar/PenWidthSelector.h"
#include "review/history/ObjectHistory.h"
#include "review/measure/MeasureUnits.h"
#include "review/measure/MeasurementTable.h"
#include "review/objects/ReviewObject.h"
#include "review/tools/Tool.h"
#include "review/tools/ToolTable.h"
#include "review/view/ReviewScene.h"
#include "review/view/ReviewView.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

// The initialisers follow the order of the members: ownDialogs_ looks at handover_, and history_
// keeps to the scene made just before it. Reordering the members in the header would change what
// is ready when.
TPrvWnd::TPrvWnd(ReviewHandover handover, QWidget* parent)
    : QDialog(parent)
    , handover_(std::move(handover))
    , ownDialogs_(handover_.dialogs ? nullptr : std::make_unique<FileDialogs>())
    , scene_(std::make_unique<ReviewScene>())
    , history_(std::make_unique<ObjectHistory>(*scene_)) {
    // From here on handover_.dialogs is set whoever supplied it, which is why SaveBtnClick
    // dereferences it without a test.
    if (ownDialogs_)
        handover_.dialogs = ownDialogs_.get();
    ui_.setupUi(this, scene_.get());
    connectControls();
    FormCreate();
}

// Defaulted here and not in the header, where the types held by the unique_ptr members are only
// declared and could not be deleted.
TPrvWnd::~TPrvWnd() = default;

void TPrvWnd::connectControls() {
    const TPrvWndUi& c = ui_;
    connect(c.SaveBtn, &QToolButton::clicked, this, &TPrvWnd::SaveBtnClick);
    connect(c.DeleteBtn, &QToolButton::clicked, this, &TPrvWnd::DeleteBtnClick);
    connect(c.CopyBtn, &QToolButton::clicked, this, &TPrvWnd::CopyBtnClick);
    connect(c.ZoomInBtn, &QToolButton::clicked, this, &TPrvWnd::ZoomInBtnClick);
    connect(c.ZoomOutBtn, &QToolButton::clicked, this, &TPrvWnd::ZoomOutBtnClick);
    connect(c.SpeedButton4, &QToolButton::clicked, this, &TPrvWnd::SpeedButton4Click);
    connect(c.SpeedButton5, &QToolButton::clicked, this, &TPrvWnd::SpeedButton5Click);
    connect(c.FScnBtn, &QToolButton::clicked, this, &TPrvWnd::FScnBtnClick);
    connect(c.ImageView, &ReviewView::keyReleased, this, &TPrvWnd::ImageViewKeyUp);
    // The bar is watched, not the window: when the bar's own resize event arrives, its width is
    // already the new one that FormResize centres by.
    c.spSkinPanel1->installEventFilter(this);
    addZoomShortcuts();
    connectAnnotationBar();
}

void TPrvWnd::connectAnnotationBar() {
    const TPrvWndUi& c = ui_;
    // Each tool button is paired with the handler that passes the button's own name to chooseTool;
    // a new tool needs a row here as well as a handler.
    const std::pair<QToolButton*, void (TPrvWnd::*)()> tools[] = {
        {c.BtHand, &TPrvWnd::BtHandClick},     {c.BtLine, &TPrvWnd::BtLineClick},
        {c.BtBox, &TPrvWnd::BtBoxClick},       {c.BtText, &TPrvWnd::BtTextClick},
        {c.MeLine, &TPrvWnd::MeLineClick},     {c.MeMultiLine, &TPrvWnd::MeMultiLineClick},
        {c.MeCircle, &TPrvWnd::MeCircleClick}, {c.MeCircleD, &TPrvWnd::MeCircleDClick},
        {c.MeAngle, &TPrvWnd::MeAngleClick},
    };
    for (const auto& [button, handler] : tools)
        connect(button, &QToolButton::clicked, this, handler);
    connect(c.PenSelect, &PenStyleSelector::penStyleSelected, this,
            &TPrvWnd::PenSelectSelectPenStyle);
    connect(c.PenWidthSelect, &PenWidthSelector::penWidthSelected, this,
            &TPrvWnd::PenWidthSelectSelect);
    connect(c.PenColorSelect, &ColorSelector::colorSelected, this,
            &TPrvWnd::PenColorSelectSelectColor);
    connect(c.BtFont, &QToolButton::clicked, this, &TPrvWnd::BtFontClick);
    connect(c.UnitSelector, &QComboBox::currentIndexChanged, this, &TPrvWnd::UnitSelectorChange);
    // The new value is dropped: ScaleEditChange reads the box itself, so setUpTools can call it
    // directly too.
    connect(c.ScaleEdit, &QSpinBox::valueChanged, this, &TPrvWnd::ScaleEditChange);
    connect(c.UndoBtn, &QToolButton::clicked, this, &TPrvWnd::UndoBtnClick);
    auto* undo = new QAction(this);
    undo->setShortcut(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, &TPrvWnd::UndoBtnClick);
    addAction(undo);

    // The window owns the menu and its actions. popup() returns at once, so the view's signal is
    // not held up while the menu is open.
    measurementsMenu_ = new QMenu(this);
    QAction* copy = measurementsMenu_->addAction(QStringLiteral("Copy measurements"));
    copy->setObjectName(QStringLiteral("CopyMeasurements1"));
    QAction* save = measurementsMenu_->addAction(QStringLiteral("Save measurements..."));
    save->setObjectName(QStringLiteral("SaveMeasurements1"));
    connect(copy, &QAction::triggered, this, &TPrvWnd::CopyMeasurementsClick);
    connect(save, &QAction::triggered, this, &TPrvWnd::SaveMeasurementsClick);
    connect(c.ImageView, &ReviewView::contextMenuAsked, measurementsMenu_,
            [menu = measurementsMenu_](const QPoint& at) { menu->popup(at); });
}

// The keys every picture viewer has for what the zoom buttons do.
void TPrvWnd::addZoomShortcuts() {
    // Ctrl+= is added to the platform's zoom-in keys because on many keyboards the plus sign needs
    // Shift on that same key.
    const std::pair<QList<QKeySequence>, void (TPrvWnd::*)()> keys[] = {
        {{QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &TPrvWnd::ZoomInBtnClick},
        {{QKeySequence::ZoomOut}, &TPrvWnd::ZoomOutBtnClick},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, &TPrvWnd::SpeedButton4Click},
        {{QKeySequence(Qt::CTRL | Qt::Key_1)}, &TPrvWnd::SpeedButton5Click},
    };
    for (const auto& [sequences, handler] : keys) {
        auto* action = new QAction(this);
        action->setShortcuts(sequences);
        // The keys work whichever control of the window has the focus, the magnification box
        // included.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        // An action's shortcut takes effect once the action belongs to a widget; being a child of
        // the window is not enough.
        addAction(action);
    }
}

// The picture goes into the scene before setUpTools, which derives the measuring scales from the
// picture's height.
void TPrvWnd::FormCreate() {
    const ReviewHandover& h = handover_;
    // A result of 0 leaves the window with the texts it was built with.
    if (LoadLngFile(h.ProgramFolder, h.LanguageName) != 0)
        LoadLngStrings();
    // An implicitly shared copy: the same pixels, untouched by whatever the main window shows next.
    scene_->setPicture(h.picture);
    if (h.ownerFullScreen)
        EnterFullScreen();
    setUpTools();
    ui_.spSkinPanel3->setVisible(h.ShowAnnotationBar);

    // A picture with no pixels has nothing to save; the commands that lack their piece rest.
    ui_.SaveBtn->setEnabled(!scene_->picture().isNull());
    ui_.CopyBtn->setEnabled(h.commands);
    ui_.DeleteBtn->setEnabled(h.commands);
}

// Brings drawing_ and the scene in line with the controls. Their starting values were set before
// the signals were connected, so no handler has run for them yet and they are read here by hand.
void TPrvWnd::setUpTools() {
    const TPrvWndUi& c = ui_;
    drawing_.unit = c.UnitSelector->currentIndex();
    ScaleEditChange();
    drawing_.style.colour = c.PenColorSelect->colour();
    drawing_.style.textBackground = false;
    drawing_.style.textBorder = false;
    history_->clear();
    QFont font(QStringLiteral("Tahoma"));
    // The dialog works in points, the drawing template in pixels: 12 points at 96 dpi are 12 × 96
    // / 72 = 16 pixels, the size set below. BtFontClick makes the same conversion for a font
    // chosen later.
    font.setPointSize(12);
    c.FontDialog1->setCurrentFont(font);
    drawing_.style.font = c.FontDialog1->currentFont();
    // The designed font size is in points; objects measure in picture pixels, as at 96 dpi.
    drawing_.style.font.setPixelSize(16);
    drawing_.style.textColour = Qt::blue;
    for (ReviewObject* object : scene_->objects())
        object->fontChosen(drawing_.style.font);
}

// Replaces the current tool with a newly made one, even when the same button is clicked again. The
// old tool is cancelled while it still exists, so that it can end what it was doing.
void TPrvWnd::chooseTool(const char* button) {
    if (tool_)
        tool_->cancel();
    // The assignment destroys the old tool while the view still has its pointer, so setTool must
    // follow directly, with nothing between that could let the view handle an event.
    tool_ = ToolTable::toolFor(button, ToolContext{*scene_, *history_, drawing_});
    ui_.ImageView->setTool(tool_.get());
}

// The nine handlers down to MeAngleClick differ in the name they pass, which is the key ToolTable
// looks the tool up by. Renaming a button means changing its key in both places.
void TPrvWnd::BtHandClick() {
    chooseTool("BtHand");
}
void TPrvWnd::BtLineClick() {
    chooseTool("BtLine");
}
void TPrvWnd::BtBoxClick() {
    chooseTool("BtBox");
}
void TPrvWnd::BtTextClick() {
    chooseTool("BtText");
}
void TPrvWnd::MeLineClick() {
    chooseTool("MeLine");
}
void TPrvWnd::MeMultiLineClick() {
    chooseTool("MeMultiLine");
}
void TPrvWnd::MeCircleClick() {
    chooseTool("MeCircle");
}
void TPrvWnd::MeCircleDClick() {
    chooseTool("MeCircleD");
}
void TPrvWnd::MeAngleClick() {
    chooseTool("MeAngle");
}

// The pen's style, width and colour go into the template alone. Objects already in the scene are
// not visited, unlike with the font.
void TPrvWnd::PenSelectSelectPenStyle(int style) {
    drawing_.style.penStyle = style;
}

void TPrvWnd::PenWidthSelectSelect(int pixels) {
    drawing_.style.width = pixels;
}

void TPrvWnd::PenColorSelectSelectColor(const QColor& colour) {
    drawing_.style.colour = colour;
}

// A cancelled dialog leaves both the template and the objects as they were.
void TPrvWnd::BtFontClick() {
    QFontDialog* dialog = ui_.FontDialog1;
    if (dialog->exec() != QDialog::Accepted)
        return;
    QFont font = dialog->currentFont();
    // 9 points become 12 pixels, and 10 points become 13.33, rounded to 13. The lower bound of 1
    // is there because setPixelSize does not accept zero or less.
    font.setPixelSize(qMax(1, qRound(font.pointSizeF() * 96 / 72)));
    drawing_.style.font = font;
    // The font reaches the objects already drawn as well as the next ones.
    for (ReviewObject* object : scene_->objects())
        object->fontChosen(font);
}

void TPrvWnd::UnitSelectorChange(int index) {
    // The scales of both kinds of unit follow the magnification alone: nothing drawn changes.
    drawing_.unit = index;
}

// Depends on the magnification, the picture's height and the calibration, so it has to run again
// whenever one of them changes.
void TPrvWnd::ScaleEditChange() {
    // Pixels and the calibrated units each keep their own scale, so that objects drawn in one
    // keep their readings while new ones are drawn in another.
    scene_->setMeasureScales(MeasureUnits::scalesAt(
        ui_.ScaleEdit->value(), scene_->picture().height(), handover_.calibration));
}

void TPrvWnd::UndoBtnClick() {
    // The objects are replaced: the tool lets go of any it was shaping.
    if (tool_)
        tool_->forget();
    history_->undo();
}

void TPrvWnd::CopyMeasurementsClick() {
    QGuiApplication::clipboard()->setText(MeasurementTable::tabSeparated(scene_->measurements()));
}

void TPrvWnd::SaveMeasurementsClick() {
    // Beside the photo, under its name: the table belongs to that picture.
    const QString photo = handover_.commands ? handover_.commands->proposedPhotoPath() : QString();
    const QFileInfo photoFile(photo);
    // Only the last suffix is replaced: "a.b.jpg" proposes "a.b.csv" in the same folder. Without a
    // photo path the proposal stays empty, as otherwise it would be a bare ".csv" in the current
    // folder.
    const QString proposed =
        photo.isEmpty()
            ? QString()
            : photoFile.dir().filePath(photoFile.completeBaseName() + QStringLiteral(".csv"));
    // A dialog function from the handover takes the place of the real dialog. An empty path from
    // either means nothing is written and nothing reported.
    const QString path = handover_.measurementsFile ? handover_.measurementsFile(this, proposed)
                                                    : askMeasurementsFile(proposed);
    if (path.isEmpty())
        return;
    QString why;
    if (SafeSaveFile::save(path, MeasurementTable::csv(scene_->measurements()), &why))
        return;
    // Both texts go in with one arg() call, so a "%2" within the path is not taken for the second
    // placeholder.
    ErrorReporter::report(QStringLiteral("The measurements could not be saved as \"%1\".\n%2")
                              .arg(QDir::toNativeSeparators(path), why));
}

QString TPrvWnd::askMeasurementsFile(const QString& proposed) {
    QFileDialog dialog(this, QString(), proposed, QStringLiteral("CSV File (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the name is typed without a suffix.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!proposed.isEmpty())
        dialog.selectFile(QFileInfo(proposed).fileName());
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}

void TPrvWnd::LoadLngStrings() {
    WindowTexts::apply(this, PreviewWindowTexts::rows());
}

// Keeps the button panel in the middle of the bottom bar: with a bar 877 wide and the panel 211
// wide, it starts at 333. Its height in the bar stays as setupUi placed it.
void TPrvWnd::FormResize() {
    QWidget* bar = ui_.spSkinPanel1;
    QWidget* buttons = ui_.spSkinPanel2;
    buttons->move((bar->width() - buttons->width()) / 2, buttons->y());
}

// Runs on each activation, so the keys go to the view again after another window or a dialog had
// them.
void TPrvWnd::FormActivate() {
    ui_.ImageView->setFocus();
}

void TPrvWnd::FormKeyUp(int key) {
    if (key == Qt::Key_Escape)
        QuitFullScreen();
}

// Key releases that the view receives come by its signal; the others arrive through
// keyReleaseEvent and FormKeyUp.
void TPrvWnd::ImageViewKeyUp(int key) {
    if (key == Qt::Key_Escape)
        QuitFullScreen();
}

void TPrvWnd::SaveBtnClick() {
    const QString proposed =
        handover_.commands ? handover_.commands->proposedPhotoPath() : QString();
    AnnotatedSave::run(*scene_, *handover_.dialogs, proposed, this);
}

// The window closes once the command returns, whatever came of it.
void TPrvWnd::DeleteBtnClick() {
    if (handover_.commands)
        handover_.commands->Delete1Click();
    close();
}

void TPrvWnd::CopyBtnClick() {
    if (handover_.commands)
        handover_.commands->Copy1Click();
}

void TPrvWnd::ZoomInBtnClick() {
    ui_.ImageView->zoomIn();
}

void TPrvWnd::ZoomOutBtnClick() {
    ui_.ImageView->zoomOut();
}

void TPrvWnd::SpeedButton4Click() {
    ui_.ImageView->fit();
}

void TPrvWnd::SpeedButton5Click() {
    ui_.ImageView->effectiveSize();
}

// Decided by borderStyle_, not by the window state: a window that is merely maximised still has
// its frame and goes to full screen.
void TPrvWnd::FScnBtnClick() {
    if (borderStyle_ != BorderStyle::None)
        EnterFullScreen();
    else
        QuitFullScreen();
}

// Full screen here is a maximised window without a frame. The border style goes first because it
// lifts the fixed size that QuitFullScreen may have set, which would otherwise hold the window
// back from filling the screen.
void TPrvWnd::EnterFullScreen() {
    setBorderStyle(BorderStyle::None);
    setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

void TPrvWnd::QuitFullScreen() {
    // Asked while still maximised, the normal geometry is the one to return to; the window
    // manager applies the new state later, and forgets the place while the frame comes back.
    QRect normal = normalGeometry();
    // There may be no normal geometry yet, as when the window was opened in full screen straight
    // away.
    if (normal.isEmpty())
        normal = designPlace();
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    setBorderStyle(BorderStyle::Single, normal.size());
    // Comes last, as the size is already fixed to the same value and what remains is to put the
    // window back in its place.
    setGeometry(normal);
}

// The designed size, centred on the main window (or the screen).
QRect TPrvWnd::designPlace() const {
    const QSize size(TPrvWndUi::DesignWidth, TPrvWndUi::DesignHeight);
    QRect around = parentWidget() ? parentWidget()->window()->geometry() : QRect();
    // Without a parent, or with one that has no area, the screen's area free of task bars is used.
    // In an area of 1920 × 1040 at the origin, the centre is (959, 519) and the window's corner
    // lands at (521, 222).
    if (around.isEmpty() && screen())
        around = screen()->availableGeometry();
    QRect place(QPoint(0, 0), size);
    place.moveCenter(around.center());
    return place;
}

// The Single style needs a real fixedSize; the other two ignore it.
void TPrvWnd::setBorderStyle(BorderStyle style, QSize fixedSize) {
    borderStyle_ = style;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, style == BorderStyle::None);
    // Recreating the native window would hide it and so end the modal loop: the flags are
    // handed to the platform window in place.
    overrideWindowFlags(flags);
    // Before the first showing there may be no native window; it then takes the flags stored above
    // when it is created.
    if (QWindow* native = windowHandle())
        native->setFlags(flags);
    if (style == BorderStyle::Single) {
        setFixedSize(fixedSize);
    } else {
        // setFixedSize sets both limits, so both have to be lifted again.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

bool TPrvWnd::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

// The event is looked at but not consumed, so the bar still handles its own resize.
bool TPrvWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.spSkinPanel1 && event->type() == QEvent::Resize)
        FormResize();
    return QDialog::eventFilter(watched, event);
}

void TPrvWnd::keyPressEvent(QKeyEvent* event) {
    // Escape leaves full screen (on release); it does not close the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPrvWnd::keyReleaseEvent(QKeyEvent* event) {
    // A held key can send a release with each repeat; acting on the last one makes a long press
    // count once.
    if (!event->isAutoRepeat())
        FormKeyUp(event->key());
    QDialog::keyReleaseEvent(event);
}
