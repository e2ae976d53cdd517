#pragma once

#include "platform/capture/CaptureFactory.h"
#include "platform/devices/ImagingDeviceListFactory.h"

#include <QObject>
#include <cstdint>
#include <memory>

class CaptureDevice;
class LiveFormat;
class LivePicture;
class QLabel;
class QMenu;
class QTimer;
class QWidget;

// Finding and connecting the microscope: one attempt a second while none is connected, the
// capture size once connected, and the way back to waiting when the device is lost. What it
// finds out is announced as signals; the shell decides what the rest of the program does.
class LiveConnection : public QObject {
    Q_OBJECT
public:
    // The main window's controls this drives.
    struct Controls {
        QWidget* Panel2;      // the no-device notice
        QTimer* Timer2;       // the retry
        QTimer* Timer3;       // the live refresh
        QLabel* StatusPanel1; // the capture size
        QMenu* PreviewSize1;  // the preview size menu, whose entries' tool tips are sizes
    };

    // deviceSelection is the edition profile's rule for finding the microscope.
    LiveConnection(Controls controls, LiveFormat& format, LivePicture& picture,
                   std::int32_t deviceSelection, CaptureFactory captureFactory,
                   ImagingDeviceListFactory deviceListFactory, QObject* parent = nullptr);
    ~LiveConnection() override;

    // The capture object; replaced by a fresh one when the device is lost.
    CaptureDevice* Capture() const { return capture_.get(); }
    // Whether the graph exists.
    bool connected() const;

    void StartButtonClick();
    void Timer2Timer();
    void SelectCaptureFormat();
    void ReconnectAtSize(int width, int height);
    void View1DShowEvent();
    // The connected device's settings dialog, modal; nothing while not connected.
    void ShowPropertyPages(QWidget* parent);

signals:
    // A fresh capture object has been made (at start and after each device loss).
    void captureCreated(CaptureDevice* capture);
    // A connection attempt found the microscope under this name (before its graph is built).
    void deviceFound(const QByteArray& deviceName);
    // The live picture is about to come at this size (already turned); sent while reconnecting,
    // before the frames start again.
    void liveViewSized(int width, int height);
    // The connected device went away; the retry has started again.
    void deviceLost();
    // The device's own button event asks for a photo.
    void photoRequested();
    // The device has a snapshot button that cannot be read, so its presses go unseen.
    void buttonUnreadable();

private:
    void createCapture();
    void showNotice();
    void markPreviewSize(int width, int height);
    QString statusText(int width, int height) const;

    Controls controls_;
    LiveFormat& format_;
    LivePicture& picture_;
    const std::int32_t deviceSelection_;
    CaptureFactory captureFactory_;
    ImagingDeviceListFactory deviceListFactory_;
    std::unique_ptr<CaptureDevice> capture_;
};
