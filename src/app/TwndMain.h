#pragma once

#include "app/ButtonLibrary.h"
#include "app/MainValues.h"
#include "app/TwndMainUi.h"
#include "capture/DeviceBackends.h"
#include "capture/LiveFormat.h"
#include "capture/LivePicture.h"

#include <QMainWindow>
#include <memory>

class CaptureDevice;
class FramePipeline;
class LiveConnection;
class MediaLibrary;
class PhotoCapture;
class SaveAviThread;
class VideoRecorder;
class ViewCommands;

// The main window: the live view, the menus, the tool bar, the two media lists and the timers.
// It owns one object per subsystem and the button library binding for its whole life, and it is
// the one place where the subsystems' signals are connected. Handlers keep the names of the
// controls they serve and call the piece that does the work.
class TwndMain : public QMainWindow {
    Q_OBJECT
public:
    // The photo request posted by the live pipeline and by the device's event handler.
    static constexpr int ButtonMessageNumber = 1025;

    // The window works with the devices of backends: the system's cameras by default.
    explicit TwndMain(DeviceBackends backends = DeviceBackends::system(),
                      QWidget* parent = nullptr);
    ~TwndMain() override;

    // The controls, under their form names.
    const TwndMainUi& ui() const { return ui_; }
    const MainValues& values() const { return values_; }
    // The live picture and its shape, owned by the capture subsystem's objects here.
    const LivePicture& livePicture() const { return live_; }
    const LiveFormat& liveFormat() const { return format_; }
    // The capture object of the connection, or nullptr before the window's creation.
    CaptureDevice* Capture() const;
    const VideoRecorder& recorder() const { return *Recorder; }
    SaveAviThread* AviThread() const;
    const ButtonLibrary& buttonLibrary() const { return Button; }
    // The frame, bars and panels around the live view, as measured.
    QSize roomAroundView() const;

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
    // The timed-capture dialog, modal; only while the microscope is connected.
    void TimerButtonClick();
    // Switches the controls that must rest while a recording runs, the record entry's caption
    // and the busy cursor.
    void SetRecordingMode(bool on);
    void PopM1Popup();
    // The photo tab's Open reviews the selected photo, as a double click on the photo list does;
    // the video tab's plays the selected video, as a double click on the video list does.
    void Open1Click();
    void MView1DblClick();
    void Save1Click();
    void Copy1Click();
    void Delete1Click();
    void DeleteAll1Click();
    void VideoListDblClick();
    void Import1Click();
    void PhotosDirectory1Click();
    void VideosDirectory1Click();
    void MView1MouseMove(int index);
    void MView1MouseLeave();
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

private slots:
    // What the window does when the capture subsystem reports.
    void LiveViewSized(int width, int height);
    void ButtonDeviceFound(const QByteArray& deviceName);
    void DeviceLost();
    void PostButtonMessage();
    // Says once in a run, in the status bar, that the microscope's button cannot be read.
    void ButtonUnreadable();
    // The player, modal, for one use.
    void PlayVideo(const QString& path);

protected:
    bool event(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override; // FormKeyUp
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void connectSubsystems();
    void chooseLanguage(const char* languageName, QAction* item);
    void chooseSkin(int number);
    // Opens the review window on the photo the preview holds, modally, for one use.
    void openReview();

    TwndMainUi ui_;
    MainValues values_;
    DeviceBackends backends_;
    int DesignViewWidth = 0;
    int DesignViewHeight = 0;
    int DesignWindowWidth = 0;
    int DesignWindowHeight = 0;
    QSize fittedView_;     // the view size of the last FitWindowToView
    QMargins fittedFrame_; // and the frame it reckoned with
    bool framed_ = false;  // the window system has given the window its frame
    bool measuredOnScreen_ = false;
    bool busyCursor_ = false;
    bool buttonNoticeGiven_ = false;

    ButtonLibrary Button;
    // The live picture and its shape outlive every reader below.
    LivePicture live_;
    LiveFormat format_;
    // Finding and connecting the microscope; it owns the capture object.
    std::unique_ptr<LiveConnection> Connection;
    // The live picture's per-frame work, and the commands that shape it.
    std::unique_ptr<FramePipeline> Pipeline;
    std::unique_ptr<ViewCommands> Commands;
    // The media lists and their commands, photo capture and video recording.
    std::unique_ptr<MediaLibrary> Library;
    std::unique_ptr<PhotoCapture> Photos;
    std::unique_ptr<VideoRecorder> Recorder;
};
