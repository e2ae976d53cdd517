#pragma once

#include "capture/DeviceBackends.h"
#include "platform/SharedLibrary.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>

class BitmapView;
class CaptureDevice;
class FramePipeline;
class MediaLibrary;
class PhotoCapture;
class SaveAviThread;
class VideoRecorder;
class LiveConnection;
class ViewCommands;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class ThumbnailList;

// The main window: the live view, the menus, the tool bar, the two media lists and the timers.
// It owns the button library binding for its whole life. Handlers keep the names of the
// controls they serve; the work itself lives in the subsystems.
class TwndMain : public QMainWindow {
    Q_OBJECT
public:
    // The photo request posted by the live pipeline and by the device's event handler.
    static constexpr int ButtonMessageNumber = 1025;

    // The window works with the devices of backends: the system's cameras by default.
    explicit TwndMain(DeviceBackends backends = DeviceBackends::system(),
                      QWidget* parent = nullptr);
    ~TwndMain() override;

    // Module-wide values of the main window. Folder texts end with "/".
    QString ProgramFolder;
    QString AppDataFolder;
    QString PhotoFolder;
    QString VideoFolder;
    QString LanguageName;
    std::int32_t RotationAngle = 0;
    std::int32_t SkinNumber = 1;
    int DesignViewWidth = 0;
    int DesignViewHeight = 0;
    int DesignWindowWidth = 0;
    int DesignWindowHeight = 0;

    // The button library and its three exports; each stays empty when missing.
    SharedLibrary ButtonLibrary;
    int (*ButtonOpen)(const char* deviceName) = nullptr;
    int (*ButtonPoll)() = nullptr;
    int (*ButtonClose)() = nullptr;

    std::int32_t MaxFormatWidth = 0;
    std::int32_t MaxFormatHeight = 0;
    std::int32_t CaptureWidth = 640;
    std::int32_t CaptureHeight = 480;
    std::int32_t Recording = 0;
    // Finding and connecting the microscope; it owns the capture object.
    std::unique_ptr<LiveConnection> Connection;
    CaptureDevice* Capture() const;
    // The live picture's per-frame work, and the commands that shape it.
    std::unique_ptr<FramePipeline> Pipeline;
    std::unique_ptr<ViewCommands> Commands;
    // The media lists and their commands, photo capture and video recording.
    std::unique_ptr<MediaLibrary> Library;
    std::unique_ptr<PhotoCapture> Photos;
    std::unique_ptr<VideoRecorder> Recorder;
    SaveAviThread* AviThread() const;

    // Controls, under their form names.
    QToolBar* Toolbar = nullptr;
    QToolButton* PhotoButton = nullptr;
    QToolButton* VideoButton = nullptr;
    QToolButton* TimerButton = nullptr;
    QToolButton* FullscreenButton = nullptr;
    QToolButton* spSkinButtonLabel1 = nullptr;

    QMenu* File1 = nullptr;
    QAction* PhotosDirectory1 = nullptr;
    QAction* VideosDirectory1 = nullptr;
    QAction* Import1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Options1 = nullptr;
    QMenu* PreviewSize1 = nullptr;
    QAction* N3202401 = nullptr;
    QAction* N6404801 = nullptr;
    QAction* N128010241 = nullptr;
    QAction* N160012002 = nullptr;
    QAction* N20481536 = nullptr;
    QAction* N25921944 = nullptr;
    QMenu* Rotate1 = nullptr;
    QAction* Clockwise901 = nullptr;
    QAction* Anticlockwise901 = nullptr;
    QMenu* DateTime1 = nullptr;
    QAction* On1 = nullptr;
    QAction* Off1 = nullptr;
    QMenu* Language1 = nullptr;
    QAction* English1 = nullptr;
    QAction* Dutch1 = nullptr;
    QAction* franais1 = nullptr;
    QAction* Japanese1 = nullptr;
    QAction* Korean1 = nullptr;
    QAction* Russian1 = nullptr;
    QAction* Spanish1 = nullptr;
    QAction* Germany1 = nullptr;
    QAction* polski1 = nullptr;
    QAction* rke1 = nullptr;
    QAction* esk1 = nullptr;
    QMenu* Skin = nullptr;
    QAction* skin11 = nullptr;
    QAction* skin21 = nullptr;
    QAction* skin31 = nullptr;
    QAction* FullScreen1 = nullptr;
    QAction* VideoFilter1 = nullptr;
    QMenu* Capture1 = nullptr;
    QAction* Photo1 = nullptr;
    QAction* Video1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* AboutUSBmicroscope1 = nullptr;

    QMenu* PopM = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* DeleteAll1 = nullptr;

    QWidget* Panel1 = nullptr;
    BitmapView* View1 = nullptr;
    QWidget* ImagePanel = nullptr;
    BitmapView* ImageView = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QStatusBar* spSkinStatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* ImageStatus = nullptr;
    QWidget* spSkinPanel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* spSkinTabSheet1 = nullptr;
    QWidget* spSkinTabSheet2 = nullptr;
    ThumbnailList* MView1 = nullptr;
    ThumbnailList* VideoList = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;

    QActionGroup* PreviewSizeGroup = nullptr;
    QActionGroup* DateTimeGroup = nullptr;
    QActionGroup* LanguageGroup = nullptr;
    QActionGroup* SkinGroup = nullptr;

public slots:
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void Exit1Click();
    void AboutUSBmicroscope1Click();
    void Clockwise901Click();
    void Anticlockwise901Click();
    void FullScreen1Click();
    void FullscreenButtonClick();
    void View1DblClick();
    void ImageViewKeyUp(int key);
    void VideoFilter1Click();
    void View1KeyUp(int key);

    void Photo1Click();
    void PhotoButtonClick();
    void Video1Click();
    void VideoButtonClick();
    void Timer1Timer();
    void SetRecordingMode(bool on);
    void PopM1Popup();
    void Save1Click();
    void Copy1Click();
    void Delete1Click();
    void DeleteAll1Click();
    void Import1Click();
    void PhotosDirectory1Click();
    void VideosDirectory1Click();
    void MView1MouseMove(int index);
    void MView1MouseDown(int index, Qt::MouseButtons buttons);
    void ImageViewMouseMove();
    void ButtonMessage();

    // Applies the current language table to the window's texts.
    void LoadLngStrings();
    void English1Click();
    void Dutch1Click();
    void franais1Click();
    void Japanese1Click();
    void Korean1Click();
    void Russian1Click();
    void Spanish1Click();
    void Germany1Click();
    void polski1Click();
    void rke1Click();
    void esk1Click();

    void skin11Click();
    void skin21Click();
    void skin31Click();

    void LoadSettings();
    void SaveSettings();
    // The photo list into AppDataFolder + "mv.db", the video list into + "mv2.db".
    void SaveThumbnailStores();
    void BindButtonLibrary();
    void UnbindButtonLibrary();
    // Sizes and centres the window for a live view of the given size.
    void FitWindowToView(int viewWidth, int viewHeight);

protected:
    bool event(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override; // FormKeyUp
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DeviceBackends backends_;
    QSize fittedView_; // the view size of the last FitWindowToView
    bool measuredOnScreen_ = false;

    void buildControls();
    void chooseLanguage(const char* languageName, QAction* item);
    void chooseSkin(int number);
    void connectMediaCommands();
    void buildMenus();
    void buildToolbar();
    QWidget* buildPanel1();
    QWidget* buildMediaPanel();
};
