#include "app/TwndMain.h"

#include "app/EditionProfile.h"
#include "app/SettingsFile.h"
#include "app/TAboutBox.h"
#include "app/TDataM.h"
#include "app/ToolbarGlyphs.h"
#include "capture/FramePipeline.h"
#include "capture/LiveConnection.h"
#include "capture/ViewCommands.h"
#include "i18n/Langchoice.h"
#include "i18n/MainWindowTexts.h"
#include "library/media/MediaLibrary.h"
#include "library/photo/PhotoCapture.h"
#include "library/recording/VideoRecorder.h"
#include "platform/AppFolders.h"
#include "platform/BitmapView.h"
#include "platform/ErrorReporter.h"
#include "platform/WindowMessage.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The client size of the window as designed, and the width of the right-hand panel.
constexpr QSize DesignClientSize(934, 745);
constexpr int MediaPanelWidth = 142;
constexpr QSize NoticeSize(305, 129);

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

QMenu* addSubmenu(QWidget* parent, const char* name, const QString& title) {
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QActionGroup* radioGroup(QObject* owner, const char* name) {
    auto* group = new QActionGroup(owner);
    group->setObjectName(QLatin1String(name));
    group->setExclusive(true);
    return group;
}

QTimer* makeTimer(QObject* owner, const char* name, int interval) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    return timer;
}

// Lays out a window that has not been shown yet, parents before children, so that the sizes of
// its controls can be read.
void layoutNow(QWidget* widget) {
    if (QLayout* layout = widget->layout())
        layout->activate();
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            layoutNow(w);
}

} // namespace

TwndMain::TwndMain(DeviceBackends backends, QWidget* parent)
    : QMainWindow(parent)
    , backends_(std::move(backends)) {
    setObjectName(QStringLiteral("wndMain"));
    buildControls();

    Recording = 0;
    CaptureWidth = 640;
    CaptureHeight = 480;
    setWindowTitle(QStringLiteral("Optelia"));
    ProgramFolder = AppFolders::programFolder();

    AppDataFolder = AppFolders::locateAppDataFolder();
    AppFolders::createFolder(AppDataFolder);

    LoadSettings();
    PhotoFolder = AppFolders::withTrailingSeparator(PhotoFolder);
    AppFolders::createFolder(PhotoFolder);
    VideoFolder = AppFolders::withTrailingSeparator(VideoFolder);
    AppFolders::createFolder(VideoFolder);

    Library = std::make_unique<MediaLibrary>(
        MediaLibrary::Controls{PageControl1, spSkinTabSheet1, spSkinTabSheet2, MView1, VideoList,
                               ImagePanel, ImageView, ImageStatus, Copy1, this},
        MediaLibrary::Folders{AppDataFolder, PhotoFolder, VideoFolder});
    Library->LoadThumbnailStores();
    Photos = std::make_unique<PhotoCapture>(PhotoCapture::Controls{View1, MView1}, PhotoFolder,
                                            [this] { return Capture(); });
    Recorder = std::make_unique<VideoRecorder>(
        VideoRecorder::Controls{
            Video1,     VideoButton, Timer1,    Photo1,    PhotoButton,  N3202401, N6404801,
            N128010241, N160012002,  N20481536, N25921944, DateTime1,    On1,      Off1,
            Capture1,   skin11,      skin21,    skin31,    VideoFilter1, View1,    VideoList},
        VideoRecorder::Values{Recording, VideoFolder, CaptureWidth},
        VideoRecorder::Glyphs{ToolbarGlyphs::video(), ToolbarGlyphs::videoRecording()},
        [this] { return Capture(); });
    connectMediaCommands();

    MaxFormatWidth = 0;
    MaxFormatHeight = 0;

    Commands = std::make_unique<ViewCommands>(
        ViewCommands::Controls{this, PreviewSize1, PreviewSizeGroup},
        ViewCommands::Values{CaptureWidth, CaptureHeight, MaxFormatWidth, MaxFormatHeight,
                             RotationAngle},
        ViewCommands::Hooks{
            [this](int w, int h) { Connection->ReconnectAtSize(w, h); },
            [this] { return Connection && Connection->connected(); },
            [this] { Capture()->ShowPropertyPages(this); },
        });
    Pipeline = std::make_unique<FramePipeline>(
        FramePipeline::Controls{View1, Timer3, On1}, RotationAngle,
        FramePipeline::Hooks{
            [this] { return ButtonPoll ? ButtonPoll() : 0; },
            [this] { WindowMessage::post(this, ButtonMessageNumber); },
        });

    resize(DesignClientSize);
    layoutNow(this);
    DesignViewWidth = View1->width();
    DesignViewHeight = View1->height();
    DesignWindowWidth = width();
    DesignWindowHeight = height();

    Skin->menuAction()->setVisible(false);
    VideoFilter1->setVisible(false);

    FormCreate();
}

TwndMain::~TwndMain() {
    FormDestroy();
}

void TwndMain::buildControls() {
    QFont font = this->font();
    font.setFamily(QStringLiteral("Verdana"));
    setFont(font);

    buildMenus();
    buildToolbar();

    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("Client"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildPanel1(), 1);
    row->addWidget(buildMediaPanel());
    setCentralWidget(centre);

    Timer1 = makeTimer(this, "Timer1", 600);
    Timer2 = makeTimer(this, "Timer2", 1000);
    Timer3 = makeTimer(this, "Timer3", 29);
    Timer3->start();
}

void TwndMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    File1 = addSubmenu(this, "File1", QStringLiteral("&File"));
    PhotosDirectory1 = addItem(File1, "PhotosDirectory1", QStringLiteral("Photos_Directory"));
    VideosDirectory1 = addItem(File1, "VideosDirectory1", QStringLiteral("Videos_Directory"));
    Import1 = addItem(File1, "Import1", QStringLiteral("Import"));
    File1->addSeparator();
    Exit1 = addItem(File1, "Exit1", QStringLiteral("E&xit"));
    bar->addMenu(File1);

    Options1 = addSubmenu(this, "Options1", QStringLiteral("&Options"));
    PreviewSize1 = addSubmenu(Options1, "PreviewSize1", QStringLiteral("Preview Size"));
    PreviewSizeGroup = radioGroup(this, "PreviewSizeGroup");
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
    DateTimeGroup = radioGroup(this, "DateTimeGroup");
    On1 = addItem(DateTime1, "On1", QStringLiteral("&On"), DateTimeGroup);
    Off1 = addItem(DateTime1, "Off1", QStringLiteral("O&ff"), DateTimeGroup);
    Off1->setChecked(true);
    Options1->addMenu(DateTime1);

    Language1 = addSubmenu(Options1, "Language1", QStringLiteral("&Language"));
    LanguageGroup = radioGroup(this, "LanguageGroup");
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
    English1->setChecked(true);
    Options1->addMenu(Language1);

    Skin = addSubmenu(Options1, "Skin", QStringLiteral("Ski&n"));
    SkinGroup = radioGroup(this, "SkinGroup");
    skin11 = addItem(Skin, "skin11", QStringLiteral("Skin1"), SkinGroup);
    skin21 = addItem(Skin, "skin21", QStringLiteral("Skin2"), SkinGroup);
    skin31 = addItem(Skin, "skin31", QStringLiteral("Skin3"), SkinGroup);
    skin11->setChecked(true);
    Options1->addMenu(Skin);

    FullScreen1 = addItem(Options1, "FullScreen1", QStringLiteral("&FullScreen"));
    VideoFilter1 = addItem(Options1, "VideoFilter1", QStringLiteral("&Preferences"));
    bar->addMenu(Options1);

    Capture1 = addSubmenu(this, "Capture1", QStringLiteral("&Capture"));
    Photo1 = addItem(Capture1, "Photo1", QStringLiteral("&Photo"));
    Photo1->setShortcut(QKeySequence(Qt::Key_F11));
    Video1 = addItem(Capture1, "Video1", QStringLiteral("&Video"));
    bar->addMenu(Capture1);

    Help1 = addSubmenu(this, "Help1", QStringLiteral("&Help"));
    AboutUSBmicroscope1 = addItem(Help1, "AboutUSBmicroscope1", QStringLiteral("&About us"));
    bar->addMenu(Help1);

    PopM = addSubmenu(this, "PopM", QString());
    Open1 = addItem(PopM, "Open1", QStringLiteral("&Open"));
    Save1 = addItem(PopM, "Save1", QStringLiteral("Save &As"));
    Copy1 = addItem(PopM, "Copy1", QStringLiteral("&Copy"));
    Delete1 = addItem(PopM, "Delete1", QStringLiteral("&Delete"));
    DeleteAll1 = addItem(PopM, "DeleteAll1", QStringLiteral("Delete A&ll"));

    connect(Exit1, &QAction::triggered, this, &TwndMain::Exit1Click);
    connect(Clockwise901, &QAction::triggered, this, &TwndMain::Clockwise901Click);
    connect(Anticlockwise901, &QAction::triggered, this, &TwndMain::Anticlockwise901Click);
    connect(FullScreen1, &QAction::triggered, this, &TwndMain::FullScreen1Click);
    connect(VideoFilter1, &QAction::triggered, this, &TwndMain::VideoFilter1Click);
    connect(skin11, &QAction::triggered, this, &TwndMain::skin11Click);
    connect(skin21, &QAction::triggered, this, &TwndMain::skin21Click);
    connect(skin31, &QAction::triggered, this, &TwndMain::skin31Click);
    connect(AboutUSBmicroscope1, &QAction::triggered, this, &TwndMain::AboutUSBmicroscope1Click);
    const std::pair<QAction*, void (TwndMain::*)()> languageHandlers[] = {
        {English1, &TwndMain::English1Click}, {Dutch1, &TwndMain::Dutch1Click},
        {franais1, &TwndMain::franais1Click}, {Japanese1, &TwndMain::Japanese1Click},
        {Korean1, &TwndMain::Korean1Click},   {Russian1, &TwndMain::Russian1Click},
        {Spanish1, &TwndMain::Spanish1Click}, {Germany1, &TwndMain::Germany1Click},
        {polski1, &TwndMain::polski1Click},   {rke1, &TwndMain::rke1Click},
        {esk1, &TwndMain::esk1Click},
    };
    for (const auto& [item, handler] : languageHandlers)
        connect(item, &QAction::triggered, this, handler);
}

void TwndMain::buildToolbar() {
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(32, 32));
    Toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar);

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
    connect(FullscreenButton, &QToolButton::clicked, this, &TwndMain::FullscreenButtonClick);
    QAction* import =
        button(spSkinButtonLabel1, "spSkinButtonLabel1", QStringLiteral("Import Image"), QIcon());
    spSkinButtonLabel1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    import->setVisible(false);
}

QWidget* TwndMain::buildPanel1() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setCursor(Qt::PointingHandCursor);
    Panel1->setAutoFillBackground(true);
    QPalette grey = Panel1->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    Panel1->setPalette(grey);

    View1 = new BitmapView(Panel1);
    View1->setObjectName(QStringLiteral("View1"));
    View1->setBackground(Qt::gray);
    View1->installEventFilter(this);
    connect(View1, &BitmapView::doubleClicked, this, &TwndMain::View1DblClick);

    ImagePanel = new QWidget(Panel1);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    auto* imageLayout = new QVBoxLayout(ImagePanel);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    ImageView = new BitmapView(ImagePanel);
    ImageView->setObjectName(QStringLiteral("ImageView"));
    imageLayout->addWidget(ImageView);
    ImagePanel->hide();
    connect(ImageView, &BitmapView::keyReleased, this, &TwndMain::ImageViewKeyUp);

    Panel2 = new QFrame(View1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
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
    spSkinStatusBar1->addWidget(StatusPanel1, 1);
    spSkinStatusBar1->addPermanentWidget(ImageStatus, 1);

    auto* column = new QGridLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(View1, 0, 0);
    column->addWidget(ImagePanel, 0, 0); // over the live view while shown
    column->addWidget(spSkinStatusBar1, 1, 0);
    column->setRowStretch(0, 1);
    return Panel1;
}

QWidget* TwndMain::buildMediaPanel() {
    spSkinPanel1 = new QWidget(this);
    spSkinPanel1->setObjectName(QStringLiteral("spSkinPanel1"));
    spSkinPanel1->setFixedWidth(MediaPanelWidth);
    auto* layout = new QVBoxLayout(spSkinPanel1);
    layout->setContentsMargins(0, 0, 0, 0);

    PageControl1 = new QTabWidget(spSkinPanel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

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
    for (ThumbnailList* list : {MView1, VideoList})
        list->setThumbnailSize(QSize(96, 72)); // fits the panel beside the scroll bar
    return spSkinPanel1;
}

void TwndMain::FormCreate() {
    BindButtonLibrary();
    Commands->BuildPreviewSizeMenu(VersionControl.Resolutions);
    Connection = std::make_unique<LiveConnection>(
        LiveConnection::Controls{Panel2, Timer2, Timer3, StatusPanel1, PreviewSize1, View1},
        LiveConnection::Values{CaptureWidth, CaptureHeight, MaxFormatWidth, MaxFormatHeight,
                               RotationAngle, VersionControl.DeviceSelection},
        LiveConnection::Hooks{
            [this](int w, int h) { FitWindowToView(w, h); },
            [this] { repaint(); },
            [this](const QByteArray& name) {
                if (ButtonOpen)
                    ButtonOpen(name.constData());
            },
            [this] {
                // The recording ends with the device; its controls come back for the next one.
                const bool wasRecording = Recording == 1;
                Recorder->AbortRecording();
                if (wasRecording)
                    Recorder->SetRecordingMode(false);
                SaveThumbnailStores();
                SaveSettings();
            },
            [this] { WindowMessage::post(this, ButtonMessageNumber); },
        },
        backends_.capture, backends_.devices);
    Pipeline->setCapture(Connection->Capture());
    connect(Connection.get(), &LiveConnection::captureCreated, Pipeline.get(),
            &FramePipeline::setCapture);
    // Any other skin number applies none: skin 1 stays active and the number is kept.
    QAction* const skinItems[] = {skin11, skin21, skin31};
    if (SkinNumber >= 1 && SkinNumber <= 3) {
        skinItems[SkinNumber - 1]->setChecked(true);
        chooseSkin(SkinNumber);
    }
    Timer2->start();
    if (LoadLngFile(ProgramFolder, LanguageName) == 0) {
        LanguageName = QStringLiteral("English");
        LoadLngFile(ProgramFolder, LanguageName);
    }
    LoadLngStrings();
    if (const char* item = MainWindowTexts::itemOf(LanguageName))
        if (auto* action = findChild<QAction*>(QLatin1String(item)))
            action->setChecked(true);
    if (!VersionControl.WindowCaption.isEmpty())
        setWindowTitle(VersionControl.WindowCaption);
    FitWindowToView(640, 480);
}

CaptureDevice* TwndMain::Capture() const {
    return Connection ? Connection->Capture() : nullptr;
}

void TwndMain::FormDestroy() {
    Pipeline->setCapture(nullptr);
    Connection.reset();
    Recorder->AbortRecording();
    SaveThumbnailStores();
    // A settings file that cannot be written is reported; the button library is still closed.
    ErrorReporter::guard([this] { SaveSettings(); });
    UnbindButtonLibrary();
}

void TwndMain::FormResize() {
    Panel2->move((View1->width() - Panel2->width()) / 2, (View1->height() - Panel2->height()) / 2);
}

void TwndMain::Exit1Click() {
    close();
}

void TwndMain::AboutUSBmicroscope1Click() {
    TAboutBox about(VersionControl, this);
    about.exec();
}

void TwndMain::ButtonMessage() {
    Photo1Click();
}

void TwndMain::connectMediaCommands() {
    connect(Photo1, &QAction::triggered, this, &TwndMain::Photo1Click);
    connect(PhotoButton, &QToolButton::clicked, this, &TwndMain::PhotoButtonClick);
    connect(Video1, &QAction::triggered, this, &TwndMain::Video1Click);
    connect(VideoButton, &QToolButton::clicked, this, &TwndMain::VideoButtonClick);
    connect(Timer1, &QTimer::timeout, this, &TwndMain::Timer1Timer);
    connect(PopM, &QMenu::aboutToShow, this, &TwndMain::PopM1Popup);
    connect(Save1, &QAction::triggered, this, &TwndMain::Save1Click);
    connect(Copy1, &QAction::triggered, this, &TwndMain::Copy1Click);
    connect(Delete1, &QAction::triggered, this, &TwndMain::Delete1Click);
    connect(DeleteAll1, &QAction::triggered, this, &TwndMain::DeleteAll1Click);
    connect(Import1, &QAction::triggered, this, &TwndMain::Import1Click);
    connect(spSkinButtonLabel1, &QToolButton::clicked, this, &TwndMain::Import1Click);
    connect(PhotosDirectory1, &QAction::triggered, this, &TwndMain::PhotosDirectory1Click);
    connect(VideosDirectory1, &QAction::triggered, this, &TwndMain::VideosDirectory1Click);
    connect(MView1, &ThumbnailList::hovered, this, &TwndMain::MView1MouseMove);
    for (ThumbnailList* list : {MView1, VideoList}) {
        connect(list, &ThumbnailList::mouseDown, this, &TwndMain::MView1MouseDown);
        connect(list, &ThumbnailList::contextMenuRequestedAt, this,
                [this](int, const QPoint& at) { PopM->popup(at); });
    }
    connect(View1, &BitmapView::keyReleased, this, &TwndMain::View1KeyUp);
    ImageView->installEventFilter(this);
}

SaveAviThread* TwndMain::AviThread() const {
    return Recorder ? Recorder->AviThread() : nullptr;
}

void TwndMain::Photo1Click() {
    Photos->Photo1Click();
}
void TwndMain::PhotoButtonClick() {
    Photo1Click();
}
void TwndMain::Video1Click() {
    Recorder->Video1Click();
}
void TwndMain::VideoButtonClick() {
    Video1Click();
}
void TwndMain::Timer1Timer() {
    Recorder->Timer1Timer();
}
void TwndMain::SetRecordingMode(bool on) {
    Recorder->SetRecordingMode(on);
}
void TwndMain::PopM1Popup() {
    Library->PopM1Popup();
}
void TwndMain::Save1Click() {
    Library->Save1Click();
}
void TwndMain::Copy1Click() {
    Library->Copy1Click();
}
void TwndMain::Delete1Click() {
    Library->Delete1Click();
}
void TwndMain::DeleteAll1Click() {
    Library->DeleteAll1Click();
}
void TwndMain::Import1Click() {
    Library->Import1Click();
}
void TwndMain::PhotosDirectory1Click() {
    Library->PhotosDirectory1Click();
}
void TwndMain::VideosDirectory1Click() {
    Library->VideosDirectory1Click();
}
void TwndMain::MView1MouseMove(int index) {
    Library->MView1MouseMove(index);
}
void TwndMain::MView1MouseDown(int index, Qt::MouseButtons buttons) {
    Library->MView1MouseDown(index, buttons);
}
void TwndMain::ImageViewMouseMove() {
    Library->ImageViewMouseMove();
}

void TwndMain::View1KeyUp(int key) {
    if (key == Qt::Key_F12)
        Photo1Click();
}

void TwndMain::Clockwise901Click() {
    Commands->Clockwise901Click();
}
void TwndMain::Anticlockwise901Click() {
    Commands->Anticlockwise901Click();
}
void TwndMain::FullScreen1Click() {
    Commands->EnterFullScreen();
}
void TwndMain::FullscreenButtonClick() {
    Commands->toggleFullScreen();
}
void TwndMain::View1DblClick() {
    Commands->toggleFullScreen();
}
void TwndMain::VideoFilter1Click() {
    Commands->VideoFilter1Click();
}

void TwndMain::ImageViewKeyUp(int key) {
    if (key == Qt::Key_Escape)
        Commands->QuitFullScreen();
}

// The bars' final heights are known only once the window is on screen: measure the room around
// the view again then, and fit the window anew when it differs.
void TwndMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (measuredOnScreen_)
        return;
    measuredOnScreen_ = true;
    layoutNow(this);
    const QSize around = size() - View1->size();
    if (around == QSize(DesignWindowWidth - DesignViewWidth, DesignWindowHeight - DesignViewHeight))
        return;
    DesignWindowWidth = width();
    DesignWindowHeight = height();
    DesignViewWidth = View1->width();
    DesignViewHeight = View1->height();
    if (fittedView_.isValid())
        FitWindowToView(fittedView_.width(), fittedView_.height());
}

void TwndMain::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        Commands->QuitFullScreen();
    QMainWindow::keyReleaseEvent(event);
}

void TwndMain::LoadLngStrings() {
    WindowTexts::apply(this, MainWindowTexts::rows());
}

void TwndMain::chooseLanguage(const char* languageName, QAction* item) {
    LanguageName = QLatin1String(languageName);
    LoadLngFile(ProgramFolder, LanguageName);
    LoadLngStrings();
    item->setChecked(true);
}

void TwndMain::English1Click() {
    chooseLanguage("English", English1);
}
void TwndMain::Dutch1Click() {
    chooseLanguage("Dutch", Dutch1);
}
void TwndMain::franais1Click() {
    chooseLanguage("French", franais1);
}
void TwndMain::Japanese1Click() {
    chooseLanguage("Japanese", Japanese1);
}
void TwndMain::Korean1Click() {
    chooseLanguage("Korean", Korean1);
}
void TwndMain::Russian1Click() {
    chooseLanguage("Russian", Russian1);
}
void TwndMain::Spanish1Click() {
    chooseLanguage("Spanish", Spanish1);
}
void TwndMain::Germany1Click() {
    chooseLanguage("German", Germany1);
}
void TwndMain::polski1Click() {
    chooseLanguage("polish", polski1);
}
void TwndMain::rke1Click() {
    chooseLanguage("turkish", rke1);
}
void TwndMain::esk1Click() {
    chooseLanguage("czech", esk1);
}

void TwndMain::chooseSkin(int number) {
    if (DataM)
        DataM->activateSkin(number);
    SkinNumber = number;
}

void TwndMain::skin11Click() {
    chooseSkin(1);
}
void TwndMain::skin21Click() {
    chooseSkin(2);
}
void TwndMain::skin31Click() {
    chooseSkin(3);
}

void TwndMain::LoadSettings() {
    const Settings s = SettingsFile::load(AppDataFolder);
    CaptureWidth = s.CaptureWidth;
    CaptureHeight = s.CaptureHeight;
    RotationAngle = s.RotationAngle;
    if (s.ShowDate)
        On1->setChecked(true);
    PhotoFolder = s.PhotoFolder;
    VideoFolder = s.VideoFolder;
    LanguageName = s.LanguageName;
    SkinNumber = s.SkinNumber;
}

void TwndMain::SaveSettings() {
    Settings s;
    s.CaptureWidth = CaptureWidth;
    s.CaptureHeight = CaptureHeight;
    s.RotationAngle = RotationAngle;
    s.ShowDate = On1->isChecked();
    s.PhotoFolder = PhotoFolder;
    s.VideoFolder = VideoFolder;
    s.LanguageName = LanguageName;
    s.SkinNumber = SkinNumber;
    SettingsFile::save(AppDataFolder, s);
}

void TwndMain::SaveThumbnailStores() {
    Library->SaveThumbnailStores();
}

void TwndMain::BindButtonLibrary() {
    ButtonLibrary.load(QByteArrayLiteral("libsnapvek.so"));
    ButtonOpen = reinterpret_cast<int (*)(const char*)>(ButtonLibrary.resolve("wurtihblsyrix123"));
    ButtonClose = reinterpret_cast<int (*)()>(ButtonLibrary.resolve("owughbsvowhgnl2"));
    ButtonPoll = reinterpret_cast<int (*)()>(ButtonLibrary.resolve("fduwhgowhsdjfi"));
}

void TwndMain::UnbindButtonLibrary() {
    if (ButtonClose)
        ButtonClose();
    ButtonOpen = nullptr;
    ButtonPoll = nullptr;
    ButtonClose = nullptr;
    ButtonLibrary.unload();
}

void TwndMain::FitWindowToView(int viewWidth, int viewHeight) {
    fittedView_ = QSize(viewWidth, viewHeight);
    const int w = DesignWindowWidth - DesignViewWidth + viewWidth;
    const int h = DesignWindowHeight - DesignViewHeight + viewHeight;
    resize(w, h);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, w, h);
    int left = (area.width() - w) / 2;
    int top = (area.height() - h) / 2;
    if (top < 0) {
        top = 1;
        const int height = area.height() - 10;
        const int width = static_cast<int>(static_cast<qint64>(height) * w / h);
        resize(width, height);
        left = (area.width() - width) / 2;
    }
    move(area.x() + left, area.y() + top);
}

bool TwndMain::event(QEvent* event) {
    if (WindowMessage::messageOf(event) == ButtonMessageNumber) {
        ButtonMessage();
        return true;
    }
    return QMainWindow::event(event);
}

bool TwndMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == View1 && event->type() == QEvent::Resize)
        FormResize();
    if (watched == ImageView && event->type() == QEvent::MouseMove)
        ImageViewMouseMove();
    return QMainWindow::eventFilter(watched, event);
}
