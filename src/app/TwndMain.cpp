#include "app/TwndMain.h"

#include "app/EditionProfile.h"
#include "app/SettingsFile.h"
#include "app/TAboutBox.h"
#include "app/TDataM.h"
#include "app/ToolbarGlyphs.h"
#include "app/WindowFit.h"
#include "capture/FramePipeline.h"
#include "capture/LiveConnection.h"
#include "capture/ViewCommands.h"
#include "i18n/Langchoice.h"
#include "i18n/MainWindowTexts.h"
#include "i18n/ToolkitLanguage.h"
#include "library/media/MediaLibrary.h"
#include "library/photo/PhotoCapture.h"
#include "library/recording/VideoRecorder.h"
#include "platform/AppFolders.h"
#include "platform/BitmapView.h"
#include "platform/ErrorReporter.h"
#include "platform/WindowFrame.h"
#include "platform/WindowMessage.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/thumbs/ThumbnailList.h"
#include "player/TVideoFrm.h"
#include "review/TPrvWnd.h"
#include "timer/TTimerSetFrm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The client size of the window as designed.
constexpr QSize DesignClientSize(934, 745);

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
    ui_.setupUi(this);
    ui_.Timer3->start();
    ui_.View1->setSource(&live_.image());
    connect(&live_, &LivePicture::changed, ui_.View1, qOverload<>(&QWidget::update));

    setWindowTitle(QStringLiteral("Optelia"));
    values_.ProgramFolder = AppFolders::programFolder();

    values_.AppDataFolder = AppFolders::locateAppDataFolder();
    AppFolders::createFolder(values_.AppDataFolder);

    LoadSettings();
    values_.PhotoFolder = AppFolders::withTrailingSeparator(values_.PhotoFolder);
    AppFolders::createFolder(values_.PhotoFolder);
    values_.VideoFolder = AppFolders::withTrailingSeparator(values_.VideoFolder);
    AppFolders::createFolder(values_.VideoFolder);

    const TwndMainUi& c = ui_;
    Library = std::make_unique<MediaLibrary>(
        MediaLibrary::Controls{c.PageControl1, c.spSkinTabSheet1, c.spSkinTabSheet2, c.MView1,
                               c.VideoList, c.ImagePanel, c.ImageView, c.ImageStatus, c.Copy1,
                               this},
        MediaLibrary::Folders{values_.AppDataFolder, values_.PhotoFolder, values_.VideoFolder});
    Library->stores().LoadThumbnailStores();
    Photos = std::make_unique<PhotoCapture>(PhotoCapture::Controls{c.MView1}, live_,
                                            values_.PhotoFolder, [this] { return Capture(); });
    Recorder = std::make_unique<VideoRecorder>(
        VideoRecorder::Controls{c.VideoButton, c.Timer1, c.VideoList}, live_, format_,
        values_.VideoFolder,
        VideoRecorder::Glyphs{ToolbarGlyphs::video(), ToolbarGlyphs::videoRecording()},
        [this] { return Capture(); });

    Commands = std::make_unique<ViewCommands>(
        ViewCommands::Controls{this, c.PreviewSize1, c.PreviewSizeGroup}, format_,
        [this] { return Connection && Connection->connected(); });
    Pipeline =
        std::make_unique<FramePipeline>(FramePipeline::Controls{c.Timer3, c.On1}, format_, live_);
    connectControls();

    resize(DesignClientSize);
    layoutNow(this);
    DesignViewWidth = c.View1->width();
    DesignViewHeight = c.View1->height();
    DesignWindowWidth = width();
    DesignWindowHeight = height();

    FormCreate();
}

TwndMain::~TwndMain() {
    FormDestroy();
    ui_.View1->setSource(nullptr);
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
}

// What the user does: each control to its handler.
void TwndMain::connectControls() {
    const TwndMainUi& c = ui_;
    connect(c.Exit1, &QAction::triggered, this, &TwndMain::Exit1Click);
    connect(c.Clockwise901, &QAction::triggered, this, &TwndMain::Clockwise901Click);
    connect(c.Anticlockwise901, &QAction::triggered, this, &TwndMain::Anticlockwise901Click);
    connect(c.FullScreen1, &QAction::triggered, this, &TwndMain::FullScreen1Click);
    connect(c.VideoFilter1, &QAction::triggered, this, &TwndMain::VideoFilter1Click);
    connect(c.skin11, &QAction::triggered, this, &TwndMain::skin11Click);
    connect(c.skin21, &QAction::triggered, this, &TwndMain::skin21Click);
    connect(c.skin31, &QAction::triggered, this, &TwndMain::skin31Click);
    connect(c.AboutUSBmicroscope1, &QAction::triggered, this, &TwndMain::AboutUSBmicroscope1Click);
    const std::pair<QAction*, void (TwndMain::*)()> languageHandlers[] = {
        {c.English1, &TwndMain::English1Click}, {c.Dutch1, &TwndMain::Dutch1Click},
        {c.franais1, &TwndMain::franais1Click}, {c.Japanese1, &TwndMain::Japanese1Click},
        {c.Korean1, &TwndMain::Korean1Click},   {c.Russian1, &TwndMain::Russian1Click},
        {c.Spanish1, &TwndMain::Spanish1Click}, {c.Germany1, &TwndMain::Germany1Click},
        {c.polski1, &TwndMain::polski1Click},   {c.rke1, &TwndMain::rke1Click},
        {c.esk1, &TwndMain::esk1Click},
    };
    for (const auto& [item, handler] : languageHandlers)
        connect(item, &QAction::triggered, this, handler);

    connect(c.FullscreenButton, &QToolButton::clicked, this, &TwndMain::FullscreenButtonClick);
    connect(c.View1, &BitmapView::doubleClicked, this, &TwndMain::View1DblClick);
    connect(c.View1, &BitmapView::keyReleased, this, &TwndMain::View1KeyUp);
    connect(c.ImageView, &BitmapView::keyReleased, this, &TwndMain::ImageViewKeyUp);
    c.View1->installEventFilter(this);
    c.ImageView->installEventFilter(this);
    c.PhotoButton->installEventFilter(this); // its palette tells the skin's ink

    connect(c.Photo1, &QAction::triggered, this, &TwndMain::Photo1Click);
    connect(c.PhotoButton, &QToolButton::clicked, this, &TwndMain::PhotoButtonClick);
    connect(c.Video1, &QAction::triggered, this, &TwndMain::Video1Click);
    connect(c.VideoButton, &QToolButton::clicked, this, &TwndMain::VideoButtonClick);
    connect(c.Timer1, &QTimer::timeout, this, &TwndMain::Timer1Timer);
    connect(c.TimerButton, &QToolButton::clicked, this, &TwndMain::TimerButtonClick);
    connect(c.PopM, &QMenu::aboutToShow, this, &TwndMain::PopM1Popup);
    connect(c.Open1, &QAction::triggered, this, &TwndMain::Open1Click);
    connect(c.MView1, &ThumbnailList::doubleClickedAt, this, &TwndMain::MView1DblClick);
    connect(c.Save1, &QAction::triggered, this, &TwndMain::Save1Click);
    connect(c.Copy1, &QAction::triggered, this, &TwndMain::Copy1Click);
    connect(c.Delete1, &QAction::triggered, this, &TwndMain::Delete1Click);
    connect(c.DeleteAll1, &QAction::triggered, this, &TwndMain::DeleteAll1Click);
    connect(c.VideoList, &ThumbnailList::doubleClickedAt, this, &TwndMain::VideoListDblClick);
    connect(c.Import1, &QAction::triggered, this, &TwndMain::Import1Click);
    connect(c.spSkinButtonLabel1, &QToolButton::clicked, this, &TwndMain::Import1Click);
    connect(c.PhotosDirectory1, &QAction::triggered, this, &TwndMain::PhotosDirectory1Click);
    connect(c.VideosDirectory1, &QAction::triggered, this, &TwndMain::VideosDirectory1Click);
    connect(c.MView1, &ThumbnailList::hovered, this, &TwndMain::MView1MouseMove);
    connect(c.MView1, &ThumbnailList::mouseLeft, this, &TwndMain::MView1MouseLeave);
    for (ThumbnailList* list : {c.MView1, c.VideoList}) {
        connect(list, &ThumbnailList::mouseDown, this, &TwndMain::MView1MouseDown);
        connect(list, &ThumbnailList::contextMenuRequestedAt, c.PopM,
                [menu = c.PopM](int, const QPoint& at) { menu->popup(at); });
    }
}

// What the subsystems report, and who reacts: every connection between them is made here.
void TwndMain::connectSubsystems() {
    connect(Connection.get(), &LiveConnection::captureCreated, Pipeline.get(),
            &FramePipeline::setCapture);
    connect(Connection.get(), &LiveConnection::liveViewSized, this, &TwndMain::LiveViewSized);
    connect(Connection.get(), &LiveConnection::deviceFound, this, &TwndMain::ButtonDeviceFound);
    connect(Connection.get(), &LiveConnection::deviceLost, this, &TwndMain::DeviceLost);
    connect(Connection.get(), &LiveConnection::photoRequested, this, &TwndMain::PostButtonMessage);
    connect(Connection.get(), &LiveConnection::buttonUnreadable, this, &TwndMain::ButtonUnreadable);
    connect(Pipeline.get(), &FramePipeline::photoRequested, this, &TwndMain::PostButtonMessage);
    connect(Commands.get(), &ViewCommands::reconnectRequested, Connection.get(),
            &LiveConnection::ReconnectAtSize);
    connect(Recorder.get(), &VideoRecorder::recordingStarted, this,
            [this] { SetRecordingMode(true); });
    connect(Recorder.get(), &VideoRecorder::recordingStopped, this,
            [this] { SetRecordingMode(false); });
    connect(&Library->videoOpen(), &VideoOpen::playRequested, this, &TwndMain::PlayVideo);
}

void TwndMain::FormCreate() {
    BindButtonLibrary();
    Pipeline->setButtonPoll(Button.ButtonPoll());
    Commands->BuildPreviewSizeMenu(VersionControl.Resolutions);
    const TwndMainUi& c = ui_;
    Connection = std::make_unique<LiveConnection>(
        LiveConnection::Controls{c.Panel2, c.Timer2, c.Timer3, c.StatusPanel1, c.PreviewSize1},
        format_, live_, VersionControl.DeviceSelection, backends_.capture, backends_.devices);
    Pipeline->setCapture(Connection->Capture());
    connectSubsystems();
    // Any other skin number applies none: skin 1 stays active and the number is kept.
    QAction* const skinItems[] = {c.skin11, c.skin21, c.skin31};
    if (values_.SkinNumber >= 1 && values_.SkinNumber <= 3) {
        skinItems[values_.SkinNumber - 1]->setChecked(true);
        chooseSkin(values_.SkinNumber);
    }
    c.Timer2->start();
    if (LoadLngFile(values_.ProgramFolder, values_.LanguageName) == 0) {
        values_.LanguageName = QStringLiteral("English");
        LoadLngFile(values_.ProgramFolder, values_.LanguageName);
    }
    ToolkitLanguage::apply(values_.LanguageName);
    LoadLngStrings();
    if (const char* item = MainWindowTexts::itemOf(values_.LanguageName))
        if (auto* action = findChild<QAction*>(QLatin1String(item)))
            action->setChecked(true);
    if (!VersionControl.WindowCaption.isEmpty())
        setWindowTitle(VersionControl.WindowCaption);
    FitWindowToView(640, 480);
}

CaptureDevice* TwndMain::Capture() const {
    return Connection ? Connection->Capture() : nullptr;
}

SaveAviThread* TwndMain::AviThread() const {
    return Recorder ? Recorder->AviThread() : nullptr;
}

QSize TwndMain::roomAroundView() const {
    return {DesignWindowWidth - DesignViewWidth, DesignWindowHeight - DesignViewHeight};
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
    QWidget* notice = ui_.Panel2;
    notice->move(ui_.View1->x() + (ui_.View1->width() - notice->width()) / 2,
                 ui_.View1->y() + (ui_.View1->height() - notice->height()) / 2);
}

void TwndMain::LiveViewSized(int width, int height) {
    FitWindowToView(width, height);
    repaint();
}

void TwndMain::ButtonDeviceFound(const QByteArray& deviceName) {
    if (const ButtonLibrary::OpenFunction open = Button.ButtonOpen())
        open(deviceName.constData());
}

void TwndMain::ButtonUnreadable() {
    // Each start of the device reports it again; the user hears of it once.
    if (!buttonNoticeGiven_)
        ui_.ButtonStatus->show();
    buttonNoticeGiven_ = true;
}

void TwndMain::DeviceLost() {
    ui_.ButtonStatus->hide();
    // The recording ends with the device; its controls come back for the next one.
    const bool wasRecording = Recorder->Recording() == 1;
    Recorder->AbortRecording();
    if (wasRecording)
        SetRecordingMode(false);
    SaveThumbnailStores();
    SaveSettings();
}

void TwndMain::PostButtonMessage() {
    WindowMessage::post(this, ButtonMessageNumber);
}

void TwndMain::PlayVideo(const QString& path) {
    TVideoFrm player(this, path);
    player.exec();
}

void TwndMain::Exit1Click() {
    close();
}

void TwndMain::AboutUSBmicroscope1Click() {
    TAboutBox about(VersionControl, this);
    about.exec();
}

void TwndMain::ButtonMessage() {
    Photos->Photo1Click();
}

void TwndMain::Photo1Click() {
    Photos->Photo1Click();
}
void TwndMain::PhotoButtonClick() {
    Photos->Photo1Click();
}
void TwndMain::Video1Click() {
    Recorder->Video1Click();
}
void TwndMain::VideoButtonClick() {
    Recorder->Video1Click();
}
void TwndMain::Timer1Timer() {
    Recorder->Timer1Timer();
}
void TwndMain::TimerButtonClick() {
    if (!Connection->connected())
        return;
    TTimerSetFrm timer([this] { return Photos->Photo1Click(); }, &TimedSeries::systemClock, this);
    timer.exec();
}

void TwndMain::SetRecordingMode(bool on) {
    const TwndMainUi& c = ui_;
    if (on) {
        c.Video1->setText(QStringLiteral("&Stop Capturing"));
        if (const QString text = LngText(63); !text.isEmpty())
            c.Video1->setText(text);
        if (busyCursor_) {
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        } else {
            QApplication::setOverrideCursor(Qt::BusyCursor);
            busyCursor_ = true;
        }
    } else {
        const QString text = LngText(18);
        c.Video1->setText(text.isEmpty() ? QStringLiteral("&Video") : text);
    }
    // The Capture menu stays open: it holds the one menu command that stops the recording.
    QAction* const resting[] = {c.Photo1,     c.N3202401,    c.N6404801,  c.N128010241,
                                c.N160012002, c.N20481536,   c.N25921944, c.DateTime1->menuAction(),
                                c.On1,        c.Off1,        c.skin11,    c.skin21,
                                c.skin31,     c.VideoFilter1};
    for (QAction* action : resting)
        action->setEnabled(!on);
    c.PhotoButton->setEnabled(!on);
    if (!on && busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
}

void TwndMain::PopM1Popup() {
    Library->commands().PopM1Popup();
}
void TwndMain::Open1Click() {
    // Photo tab: the selected photo opens for review; video tab: the selected video plays.
    if (Library->tabs().activeTag() == MediaTabs::PhotoTag)
        MView1DblClick();
    else if (Library->tabs().activeTag() == MediaTabs::VideoTag)
        Library->videoOpen().VideoListDblClick();
}
void TwndMain::MView1DblClick() {
    if (ui_.MView1->imageCount() > 0)
        openReview();
}
void TwndMain::openReview() {
    ReviewHandover given;
    given.picture = Library->preview().picture();
    given.ownerFullScreen = Commands->fullScreen();
    given.ShowAnnotationBar = VersionControl.ShowAnnotationBar;
    given.calibration = {VersionControl.CalibBase, VersionControl.CalibTop,
                         VersionControl.CalibSpan, VersionControl.CalibOffset};
    given.ProgramFolder = values_.ProgramFolder;
    given.LanguageName = values_.LanguageName;
    given.commands = &Library->commands();
    given.dialogs = &Library->dialogs();
    TPrvWnd review(given, this);
    review.exec();
}
void TwndMain::Save1Click() {
    Library->commands().Save1Click();
}
void TwndMain::Copy1Click() {
    Library->commands().Copy1Click();
}
void TwndMain::Delete1Click() {
    Library->commands().Delete1Click();
}
void TwndMain::DeleteAll1Click() {
    Library->commands().DeleteAll1Click();
}
void TwndMain::VideoListDblClick() {
    Library->videoOpen().VideoListDblClick();
}
void TwndMain::Import1Click() {
    Library->fileMenu().Import1Click();
}
void TwndMain::PhotosDirectory1Click() {
    Library->fileMenu().PhotosDirectory1Click();
}
void TwndMain::VideosDirectory1Click() {
    Library->fileMenu().VideosDirectory1Click();
}
void TwndMain::MView1MouseMove(int index) {
    Library->preview().MView1MouseMove(index);
}
void TwndMain::MView1MouseLeave() {
    Library->preview().MView1MouseLeave();
}
void TwndMain::MView1MouseDown(int index, Qt::MouseButtons buttons) {
    Library->commands().MView1MouseDown(index, buttons);
}
void TwndMain::ImageViewMouseMove() {
    Library->preview().ImageViewMouseMove();
}

void TwndMain::View1KeyUp(int key) {
    if (key == Qt::Key_F12)
        Photos->Photo1Click();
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
    Connection->ShowPropertyPages(this);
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
    const QSize around = size() - ui_.View1->size();
    if (around == QSize(DesignWindowWidth - DesignViewWidth, DesignWindowHeight - DesignViewHeight))
        return;
    DesignWindowWidth = width();
    DesignWindowHeight = height();
    DesignViewWidth = ui_.View1->width();
    DesignViewHeight = ui_.View1->height();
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
    values_.LanguageName = QLatin1String(languageName);
    // A file that cannot be loaded would blank the menus: English instead, as at start-up.
    if (LoadLngFile(values_.ProgramFolder, values_.LanguageName) == 0) {
        values_.LanguageName = QStringLiteral("English");
        LoadLngFile(values_.ProgramFolder, values_.LanguageName);
        item = ui_.English1;
    }
    ToolkitLanguage::apply(values_.LanguageName);
    LoadLngStrings();
    item->setChecked(true);
}

void TwndMain::English1Click() {
    chooseLanguage("English", ui_.English1);
}
void TwndMain::Dutch1Click() {
    chooseLanguage("Dutch", ui_.Dutch1);
}
void TwndMain::franais1Click() {
    chooseLanguage("French", ui_.franais1);
}
void TwndMain::Japanese1Click() {
    chooseLanguage("Japanese", ui_.Japanese1);
}
void TwndMain::Korean1Click() {
    chooseLanguage("Korean", ui_.Korean1);
}
void TwndMain::Russian1Click() {
    chooseLanguage("Russian", ui_.Russian1);
}
void TwndMain::Spanish1Click() {
    chooseLanguage("Spanish", ui_.Spanish1);
}
void TwndMain::Germany1Click() {
    chooseLanguage("German", ui_.Germany1);
}
void TwndMain::polski1Click() {
    chooseLanguage("polish", ui_.polski1);
}
void TwndMain::rke1Click() {
    chooseLanguage("turkish", ui_.rke1);
}
void TwndMain::esk1Click() {
    chooseLanguage("czech", ui_.esk1);
}

void TwndMain::chooseSkin(int number) {
    if (DataM)
        DataM->activateSkin(number);
    values_.SkinNumber = number;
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
    const Settings s = SettingsFile::load(values_.AppDataFolder);
    format_.setCaptureSize(s.CaptureWidth, s.CaptureHeight);
    format_.setRotationAngle(s.RotationAngle);
    if (s.ShowDate)
        ui_.On1->setChecked(true);
    values_.PhotoFolder = s.PhotoFolder;
    values_.VideoFolder = s.VideoFolder;
    values_.LanguageName = s.LanguageName;
    values_.SkinNumber = s.SkinNumber;
}

void TwndMain::SaveSettings() {
    Settings s;
    s.CaptureWidth = format_.CaptureWidth();
    s.CaptureHeight = format_.CaptureHeight();
    s.RotationAngle = format_.RotationAngle();
    s.ShowDate = ui_.On1->isChecked();
    s.PhotoFolder = values_.PhotoFolder;
    s.VideoFolder = values_.VideoFolder;
    s.LanguageName = values_.LanguageName;
    s.SkinNumber = values_.SkinNumber;
    SettingsFile::save(values_.AppDataFolder, s);
}

void TwndMain::SaveThumbnailStores() {
    Library->stores().SaveThumbnailStores();
}

void TwndMain::BindButtonLibrary() {
    Button.bind(QByteArrayLiteral("libsnapvek.so"));
}

void TwndMain::UnbindButtonLibrary() {
    Button.unbind();
}

void TwndMain::FitWindowToView(int viewWidth, int viewHeight) {
    fittedView_ = QSize(viewWidth, viewHeight);
    const QMargins frame = WindowFrame::margins(this);
    fittedFrame_ = frame;
    const QSize room = roomAroundView().grownBy(frame);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize view(viewWidth, viewHeight);
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), room + view);
    const QRect fitted = WindowFit::fitted(room, view, area);
    resize(fitted.size().shrunkBy(frame));
    move(fitted.topLeft()); // a window's position is that of its frame
}

bool TwndMain::event(QEvent* event) {
    if (WindowMessage::messageOf(event) == ButtonMessageNumber) {
        ButtonMessage();
        return true;
    }
    const bool handled = QMainWindow::event(event);
    // A window fitted before the window system framed it is fitted again, once, with its frame.
    if (event->type() == QEvent::Move && !framed_ && !WindowFrame::margins(this).isNull()) {
        framed_ = true;
        if (fittedView_.isValid() && windowState() == Qt::WindowNoState &&
            WindowFrame::margins(this) != fittedFrame_)
            FitWindowToView(fittedView_.width(), fittedView_.height());
    }
    return handled;
}

bool TwndMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.View1 && event->type() == QEvent::Resize)
        FormResize();
    if (watched == ui_.ImageView && event->type() == QEvent::MouseMove)
        ImageViewMouseMove();
    // A skin colours the tool bar's text; its glyphs are drawn in that colour, read once the
    // style has finished with the button.
    if (watched == ui_.PhotoButton &&
        (event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange))
        QTimer::singleShot(0, this, [this] {
            ToolbarGlyphs::setInk(ui_.PhotoButton->palette().color(QPalette::ButtonText));
            ui_.Toolbar->update();
        });
    return QMainWindow::eventFilter(watched, event);
}
