#pragma once

#include "platform/image/BandWorkers.h"
#include "platform/image/ImageRotator.h"
#include "platform/image/TextStamp.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class CaptureDevice;
class LiveFormat;
class LivePicture;
class QAction;
class QTimer;

// The live picture's per-frame work: every new frame and every refresh tick copies the latest
// frame into the live picture, turns it by the rotation angle and, while the stamp is on, stamps
// the date and time into its bottom-left corner. New frames also ask the button library whether
// the button was pressed, and a press becomes a photo request.
class FramePipeline : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QTimer* Timer3; // the refresh between frames
        QAction* On1;   // the stamp is on while this carries the check mark
    };

    FramePipeline(Controls controls, const LiveFormat& format, LivePicture& picture,
                  QObject* parent = nullptr);

    // The capture object whose frames are shown; it may be replaced at any time.
    void setCapture(CaptureDevice* capture);
    // The button library's poll: non-zero once per press. Empty while no library is bound.
    void setButtonPoll(std::function<int()> poll);

    void View1DShowNewFrame();
    void Timer3Timer();
    void DrawDateOverlay();

    // The stamp's cell height for a picture of the given width.
    static int stampHeight(int pictureWidth) { return pictureWidth * 45 / 1600; }
    // The platform's date-and-time text: the short date, a space and the long time.
    static QString dateTimeText(const QDateTime& when);

signals:
    // The microscope's button was pressed.
    void photoRequested();

private:
    // What the picture was last made from.
    struct Made {
        quint64 sequence = 0;
        qint64 frame = 0; // the frame buffer's cache key
        std::int32_t angle = 0;
        QString stamp; // empty: none
        qint64 picture = 0;
        bool operator==(const Made&) const = default;
    };

    // The stamp text the picture should carry now, empty while the stamp is off.
    QString wantedStamp() const;
    // Turns the latest frame into the picture, unless the picture already shows that frame at
    // that angle with that stamp; false when it was left as it was.
    bool copyFrame(const QString& stamp);
    void stampPicture(const QString& stamp);

    Controls controls_;
    const LiveFormat& format_;
    LivePicture& picture_;
    std::function<int()> pollButton_;
    QPointer<CaptureDevice> capture_;
    BandWorkers workers_; // share the rows of turns by other than quarter angles
    ImageRotator rotator_;
    TextStamp stamp_;
    Made made_;
};
