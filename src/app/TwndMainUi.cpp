/*
 * Builds the main window's controls in code: menus, tool bar, view area with status bar, and media
 * panel. setupUi runs the build steps in turn, and they store the pointers they create in the
 * fields of TwndMainUi for the window to use. Qt's parent-child tree owns the objects, so nothing
 * is deleted by hand and the pointers stay good as long as the window does. No signal is connected
 * and no timer is started here.
 */
#include "app/TwndMainUi.h"

#include "app/ToolbarGlyphs.h"
#include "platform/BitmapView.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The width of the right-hand panel, and the size of the no-device notice.
constexpr int MediaPanelWidth = 142;
// Panel2 joins no layout, so this size is what gives it its extent. With margins of 12 on each
// side, Label1 has at most 281 by 105 to wrap its text in.
constexpr QSize NoticeSize(305, 129);

// The menu creates the action and owns it. Without a group the entry is a plain command; with one
// it becomes a tickable choice that excludes the others in that group.
QAction* addItem(QMenu* menu, const char* name, const QString& text,
                 QActionGroup* group = nullptr) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    if (group) {
        action->setCheckable(true);
        group->addAction(action);
    }
    return action;
}

// Creates the menu but does not show it anywhere: the caller must still pass it to addMenu on a
// bar or another menu. The parent decides the lifetime, not the place in the menu tree.
QMenu* addSubmenu(QWidget* parent, const char* name, const QString& title) {
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// Ticking one member unticks the one before it. A new group has nothing ticked, so a starting
// choice must be set by the caller. The group does not own its actions; their menus do.
QActionGroup* radioGroup(QObject* owner, const char* name) {
    auto* group = new QActionGroup(owner);
    group->setObjectName(QLatin1String(name));
    group->setExclusive(true);
    return group;
}

// The interval is in milliseconds. The timer repeats once started, but it is returned stopped.
QTimer* makeTimer(QObject* owner, const char* name, int interval) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    return timer;
}

} // namespace

// Call it once, before any field is used. buildMenus must precede the last lines, which hide
// entries it creates.
void TwndMainUi::setupUi(QMainWindow* wndMain) {
    wndMain->setObjectName(QStringLiteral("wndMain"));
    // Starts from the window's own font so that the size is kept and just the family changes;
    // child widgets inherit the result.
    QFont font = wndMain->font();
    font.setFamily(QStringLiteral("Verdana"));
    wndMain->setFont(font);

    buildMenus(wndMain);
    buildToolbar(wndMain);

    auto* centre = new QWidget(wndMain);
    centre->setObjectName(QStringLiteral("Client"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 against the media panel's 0 and fixed width sends extra window width to the
    // live view.
    row->addWidget(buildPanel1(centre), 1);
    row->addWidget(buildMediaPanel(centre));
    wndMain->setCentralWidget(centre);

    // The third timer's 29 ms comes to about 34 ticks a second while it runs.
    Timer1 = makeTimer(wndMain, "Timer1", 600);
    Timer2 = makeTimer(wndMain, "Timer2", 1000);
    Timer3 = makeTimer(wndMain, "Timer3", 29);

    // Kept for an edition that offers them.
    Skin->menuAction()->setVisible(false);
    VideoFilter1->setVisible(false);
}

// Entries appear in the order of the calls. An ampersand marks the access key, as the x in
// "E&xit", and is not shown as a character.
void TwndMainUi::buildMenus(QMainWindow* wndMain) {
    QMenuBar* bar = wndMain->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    File1 = addSubmenu(wndMain, "File1", QStringLiteral("&File"));
    PhotosDirectory1 = addItem(File1, "PhotosDirectory1", QStringLiteral("Photos_Directory"));
    VideosDirectory1 = addItem(File1, "VideosDirectory1", QStringLiteral("Videos_Directory"));
    Import1 = addItem(File1, "Import1", QStringLiteral("Import"));
    File1->addSeparator();
    Exit1 = addItem(File1, "Exit1", QStringLiteral("E&xit"));
    bar->addMenu(File1);

    Options1 = addSubmenu(wndMain, "Options1", QStringLiteral("&Options"));
    PreviewSize1 = addSubmenu(Options1, "PreviewSize1", QStringLiteral("Preview Size"));
    PreviewSizeGroup = radioGroup(wndMain, "PreviewSizeGroup");
    // Rows hold the address of a field, so the loop can create the action and store it there: the
    // first row fills N3202401. Adding a size takes a field and a row.
    const struct {
        QAction** item;
        const char* name;
        const char* caption;
        const char* hint;
    } sizes[] = {
        {&N3202401, "N3202401", "320*240 (QVGA)", "320*240"},
        {&N6404801, "N6404801", "640*480 (VGA)", "640*480"},
        {&N128010241, "N128010241", "1280*1024 (1.3M)", "1280*1024"},
        {&N160012002, "N160012002", "1600*1200 (2M)", "1600*1200"},
        {&N20481536, "N20481536", "2048*1536 (3M)", "2048*1536"},
        {&N25921944, "N25921944", "2592*1944 (5M)", "2592*1944"},
    };
    // The tool tip is set explicitly because Qt would otherwise derive it from the caption, with
    // the bracketed part. No size is ticked here, unlike the date, language and skin groups.
    for (const auto& s : sizes) {
        *s.item = addItem(PreviewSize1, s.name, QLatin1String(s.caption), PreviewSizeGroup);
        (*s.item)->setToolTip(QLatin1String(s.hint));
    }
    Options1->addMenu(PreviewSize1);

    Rotate1 = addSubmenu(Options1, "Rotate1", QStringLiteral("&Rotate"));
    Clockwise901 = addItem(Rotate1, "Clockwise901", QStringLiteral("Clockwise 90°"));
    Anticlockwise901 = addItem(Rotate1, "Anticlockwise901", QStringLiteral("Anti-clockwise 90°"));
    Options1->addMenu(Rotate1);

    DateTime1 = addSubmenu(Options1, "DateTime1", QStringLiteral("Date/Time"));
    DateTimeGroup = radioGroup(wndMain, "DateTimeGroup");
    On1 = addItem(DateTime1, "On1", QStringLiteral("&On"), DateTimeGroup);
    Off1 = addItem(DateTime1, "Off1", QStringLiteral("O&ff"), DateTimeGroup);
    Off1->setChecked(true);
    Options1->addMenu(DateTime1);

    Language1 = addSubmenu(Options1, "Language1", QStringLiteral("&Language"));
    LanguageGroup = radioGroup(wndMain, "LanguageGroup");
    // The captions are QString, not the plain char pointers of the size table: names such as
    // "České" go beyond Latin-1 and would be garbled by QLatin1String.
    const struct {
        QAction** item;
        const char* name;
        QString caption;
    } languages[] = {
        {&English1, "English1", QStringLiteral("English")},
        {&Dutch1, "Dutch1", QStringLiteral("Dutch")},
        {&franais1, "franais1", QStringLiteral("Français")},
        {&Japanese1, "Japanese1", QStringLiteral("&Japanese")},
        {&Korean1, "Korean1", QStringLiteral("Korean")},
        {&Russian1, "Russian1", QStringLiteral("Russian")},
        {&Spanish1, "Spanish1", QStringLiteral("&Spanish")},
        {&Germany1, "Germany1", QStringLiteral("Deutsch")},
        {&polski1, "polski1", QStringLiteral("Polski")},
        {&rke1, "rke1", QStringLiteral("Türkçe")},
        {&esk1, "esk1", QStringLiteral("České")},
    };
    for (const auto& l : languages)
        *l.item = addItem(Language1, l.name, l.caption, LanguageGroup);
    // Sets the tick alone. setChecked does not emit triggered, so a handler on that signal would
    // not run for it.
    English1->setChecked(true);
    Options1->addMenu(Language1);

    Skin = addSubmenu(Options1, "Skin", QStringLiteral("Ski&n"));
    SkinGroup = radioGroup(wndMain, "SkinGroup");
    skin11 = addItem(Skin, "skin11", QStringLiteral("Skin1"), SkinGroup);
    skin21 = addItem(Skin, "skin21", QStringLiteral("Skin2"), SkinGroup);
    skin31 = addItem(Skin, "skin31", QStringLiteral("Skin3"), SkinGroup);
    skin11->setChecked(true);
    // A submenu's entry in its parent is its menuAction. That is why setupUi hides the skins
    // through it; setVisible on the QMenu itself acts on the popup window, not on the entry.
    Options1->addMenu(Skin);

    FullScreen1 = addItem(Options1, "FullScreen1", QStringLiteral("&FullScreen"));
    VideoFilter1 = addItem(Options1, "VideoFilter1", QStringLiteral("&Preferences"));
    bar->addMenu(Options1);

    Capture1 = addSubmenu(wndMain, "Capture1", QStringLiteral("&Capture"));
    Photo1 = addItem(Capture1, "Photo1", QStringLiteral("&Photo"));
    // The shortcut works across the window because the action sits in a menu of its menu bar.
    Photo1->setShortcut(QKeySequence(Qt::Key_F11));
    Video1 = addItem(Capture1, "Video1", QStringLiteral("&Video"));
    bar->addMenu(Capture1);

    Help1 = addSubmenu(wndMain, "Help1", QStringLiteral("&Help"));
    AboutUSBmicroscope1 = addItem(Help1, "AboutUSBmicroscope1", QStringLiteral("&About us"));
    bar->addMenu(Help1);

    // Not added to the bar: this is a popup menu, so its title can stay empty. The window as
    // parent still frees it.
    PopM = addSubmenu(wndMain, "PopM", QString());
    Open1 = addItem(PopM, "Open1", QStringLiteral("&Open"));
    Save1 = addItem(PopM, "Save1", QStringLiteral("Save &As"));
    Copy1 = addItem(PopM, "Copy1", QStringLiteral("&Copy"));
    Delete1 = addItem(PopM, "Delete1", QStringLiteral("&Delete"));
    DeleteAll1 = addItem(PopM, "DeleteAll1", QStringLiteral("Delete A&ll"));
}

void TwndMainUi::buildToolbar(QMainWindow* wndMain) {
    Toolbar = new QToolBar(wndMain);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(32, 32));
    // Without this, a right click would reach the main window's own menu, where the user could
    // switch the tool bar off.
    Toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    wndMain->addToolBar(Qt::TopToolBarArea, Toolbar);

    // Fills the given field and returns the action the tool bar makes for the button. The tool bar
    // shows and hides an added widget through that action, so a caller wanting to hide the button
    // needs it.
    const auto button = [this](QToolButton*& slot, const char* name, const QString& hint,
                               const QIcon& icon) {
        slot = new QToolButton(Toolbar);
        slot->setObjectName(QLatin1String(name));
        slot->setIcon(icon);
        slot->setText(hint);
        slot->setToolTip(hint);
        slot->setToolButtonStyle(Qt::ToolButtonIconOnly);
        slot->setAutoRaise(true);
        return Toolbar->addWidget(slot);
    };
    button(PhotoButton, "PhotoButton", QStringLiteral("Take a Photo"), ToolbarGlyphs::photo());
    button(VideoButton, "VideoButton", QStringLiteral("Record Video"), ToolbarGlyphs::video());
    button(TimerButton, "TimerButton", QStringLiteral("Timer"), ToolbarGlyphs::timer());
    button(FullscreenButton, "FullscreenButton", QStringLiteral("Fullscreen mode"),
           ToolbarGlyphs::fullscreen());
    QAction* import =
        button(spSkinButtonLabel1, "spSkinButtonLabel1", QStringLiteral("Import Image"), QIcon());
    // Replaces the icon-only style set by the lambda, since this button has an empty icon and
    // would show nothing of its own.
    spSkinButtonLabel1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    import->setVisible(false);
}

// Stacks the view area. Siblings created later lie above earlier ones, so the order View1,
// ImagePanel, Panel2 matters: the preview covers the live view and the notice covers both.
QWidget* TwndMainUi::buildPanel1(QWidget* parent) {
    Panel1 = new QWidget(parent);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setCursor(Qt::PointingHandCursor);
    // A plain child widget does not paint its palette's Window colour unless this is on.
    Panel1->setAutoFillBackground(true);
    QPalette grey = Panel1->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    Panel1->setPalette(grey);

    View1 = new BitmapView(Panel1);
    View1->setObjectName(QStringLiteral("View1"));
    View1->setBackground(Qt::gray);

    ImagePanel = new QWidget(Panel1);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    auto* imageLayout = new QVBoxLayout(ImagePanel);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    ImageView = new BitmapView(ImagePanel);
    ImageView->setObjectName(QStringLiteral("ImageView"));
    imageLayout->addWidget(ImageView);
    // While hidden it takes no part in the layout, and View1 has the cell to itself.
    ImagePanel->hide();

    // Over the live view and over the still preview, whichever shows.
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    // The palette inherited from Panel1 is grey. Both colours are set, so the text stays black on
    // white even under a dark system theme, and Label1 inherits them.
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Panel2->setPalette(white);
    Panel2->setFixedSize(NoticeSize);
    Label1 = new QLabel(
        QStringLiteral(
            "No Device detected, please connect your Microscope directly to your PC USB port."),
        Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold(QStringLiteral("Verdana"));
    bold.setBold(true);
    Label1->setFont(bold);
    auto* noticeLayout = new QVBoxLayout(Panel2);
    noticeLayout->setContentsMargins(12, 12, 12, 12);
    noticeLayout->addWidget(Label1);
    Panel2->hide();

    spSkinStatusBar1 = new QStatusBar(Panel1);
    spSkinStatusBar1->setObjectName(QStringLiteral("spSkinStatusBar1"));
    spSkinStatusBar1->setSizeGripEnabled(false);
    spSkinStatusBar1->setFixedHeight(24);
    spSkinStatusBar1->setPalette(QApplication::palette()); // not the grey of the view's panel
    spSkinStatusBar1->setAutoFillBackground(true);
    StatusPanel1 = new QLabel(spSkinStatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    ImageStatus = new QLabel(spSkinStatusBar1);
    ImageStatus->setObjectName(QStringLiteral("ImageStatus"));
    ButtonStatus = new QLabel(spSkinStatusBar1);
    ButtonStatus->setObjectName(QStringLiteral("ButtonStatus"));
    ButtonStatus->hide();
    // A long translation is cut rather than widening the window; the tool tip holds it whole.
    ButtonStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // With stretches 1, 3 and 1, ButtonStatus gets about three fifths of the bar once shown; while
    // it is hidden the other two share the width about evenly. A temporary message covers the
    // first two labels, but ImageStatus is permanent and stays visible.
    spSkinStatusBar1->addWidget(StatusPanel1, 1);
    spSkinStatusBar1->addWidget(ButtonStatus, 3);
    spSkinStatusBar1->addPermanentWidget(ImageStatus, 1);

    // A grid is used because it lets two widgets share a cell, which a box layout cannot. Panel2
    // is left out and so keeps its own position.
    auto* column = new QGridLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(View1, 0, 0);
    column->addWidget(ImagePanel, 0, 0); // over the live view while shown
    column->addWidget(spSkinStatusBar1, 1, 0);
    // Extra height goes to the views; the status bar keeps its 24 pixels.
    column->setRowStretch(0, 1);
    return Panel1;
}

QWidget* TwndMainUi::buildMediaPanel(QWidget* parent) {
    spSkinPanel1 = new QWidget(parent);
    spSkinPanel1->setObjectName(QStringLiteral("spSkinPanel1"));
    spSkinPanel1->setFixedWidth(MediaPanelWidth);
    auto* layout = new QVBoxLayout(spSkinPanel1);
    layout->setContentsMargins(0, 0, 0, 0);

    PageControl1 = new QTabWidget(spSkinPanel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The two tabs share the narrow panel (the skins keep their sides narrow), never scrolled.
    // Not shortened either: Qt would cut a caption with an access key in brackets, "写真(&P)",
    // even where it fits.
    PageControl1->tabBar()->setUsesScrollButtons(false);
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    layout->addWidget(PageControl1);

    // Creates a page holding one list and stores both through the references. The order of the
    // calls fixes the tab indexes: photos 0, videos 1.
    const auto sheet = [this](QWidget*& tab, const char* tabName, ThumbnailList*& list,
                              const char* listName, const QString& caption) {
        tab = new QWidget(PageControl1);
        tab->setObjectName(QLatin1String(tabName));
        auto* inner = new QVBoxLayout(tab);
        inner->setContentsMargins(0, 0, 0, 0);
        list = new ThumbnailList(tab);
        list->setObjectName(QLatin1String(listName));
        inner->addWidget(list);
        PageControl1->addTab(tab, caption);
    };
    sheet(spSkinTabSheet1, "spSkinTabSheet1", MView1, "MView1", QStringLiteral("Photo"));
    sheet(spSkinTabSheet2, "spSkinTabSheet2", VideoList, "VideoList", QStringLiteral("Video"));
    VideoList->setBackground(QColor(192, 192, 192)); // silver
    // Of the panel's 142 pixels, a width of 96 leaves 46 for spacing, frames and the scroll bar.
    // 96 by 72 has the 4:3 shape of 640*480.
    for (ThumbnailList* list : {MView1, VideoList})
        list->setThumbnailSize(QSize(96, 72)); // fits the panel beside the scroll bar
    return spSkinPanel1;
}
