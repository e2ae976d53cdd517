#pragma once

#include "platform/image/ImageRotator.h"
#include "platform/image/TextStamp.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

class BitmapView;
class CaptureDevice;
class QAction;
class QTimer;

// The live picture: every new frame and every refresh tick copies the latest frame into the live
// view, turns it by the rotation angle and, while the stamp is on, stamps the date and time into
// its bottom-left corner. New frames also ask the button library whether the button was pressed.
class FramePipeline : public QObject {
    Q_OBJECT
public:
    struct Controls {
        BitmapView* View1; // its bitmap is the live picture that photos and videos take
        QTimer* Timer3;    // the refresh between frames
        QAction* On1;      // the stamp is on while this carries the check mark
    };
    struct Hooks {
        std::function<int()> pollButton;    // the button library's poll; empty when not bound
        std::function<void()> photoRequest; // posts the photo request to the main window
    };

    FramePipeline(Controls controls, const std::int32_t& rotationAngle, Hooks hooks,
                  QObject* parent = nullptr);

    // The capture object whose frames are shown; it may be replaced at any time.
    void setCapture(CaptureDevice* capture);

    void View1DShowNewFrame();
    void Timer3Timer();
    void DrawDateOverlay();

    // The stamp's cell height for a picture of the given width.
    static int stampHeight(int pictureWidth) { return pictureWidth * 45 / 1600; }
    // The platform's date-and-time text: the short date, a space and the long time.
    static QString dateTimeText(const QDateTime& when);

private:
    void copyFrame();

    Controls controls_;
    const std::int32_t& rotationAngle_;
    Hooks hooks_;
    QPointer<CaptureDevice> capture_;
    QImage frame_; // the frame before it is turned
    ImageRotator rotator_;
    TextStamp stamp_;
};
