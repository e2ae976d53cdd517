#pragma once

#include "platform/capture/CaptureFactory.h"
#include "platform/devices/ImagingDeviceListFactory.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

class BitmapView;
class CaptureDevice;
class QLabel;
class QMenu;
class QTimer;
class QWidget;

// Finding and connecting the microscope: one attempt a second while none is connected, the
// capture size once connected, and the way back to waiting when the device is lost.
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
        BitmapView* View1;    // the live view
    };
    // The main window's values this reads and changes.
    struct Values {
        std::int32_t& CaptureWidth;
        std::int32_t& CaptureHeight;
        std::int32_t& MaxFormatWidth;
        std::int32_t& MaxFormatHeight;
        const std::int32_t& RotationAngle;
        std::int32_t DeviceSelection;
    };
    // What the main window does for this.
    struct Hooks {
        std::function<void(int width, int height)> fitWindowToView;
        std::function<void()> refreshWindow;
        std::function<void(const QByteArray& deviceName)> openButton; // the button library's open
        std::function<void()> deviceLost;   // recording, stores and settings on a device loss
        std::function<void()> photoRequest; // posts the photo request to the main window
    };

    LiveConnection(Controls controls, Values values, Hooks hooks, CaptureFactory captureFactory,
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

    // A quarter or three-quarter turn: the picture is as high as the frame is wide.
    static bool isQuarterTurn(std::int32_t angle) { return (angle / 90) % 2 != 0; }

signals:
    // A fresh capture object has been made (at start and after each device loss).
    void captureCreated(CaptureDevice* capture);

private:
    void createCapture();
    void showNotice();
    void markPreviewSize(int width, int height);
    QString statusText(int width, int height) const;

    Controls controls_;
    Values values_;
    Hooks hooks_;
    CaptureFactory captureFactory_;
    ImagingDeviceListFactory deviceListFactory_;
    std::unique_ptr<CaptureDevice> capture_;
};
