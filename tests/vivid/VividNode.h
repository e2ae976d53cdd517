#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <linux/videodev2.h>
#include <optional>

// The vivid capture node seen directly through V4L2 ioctls, beside the backend under test: what
// the driver itself offers, and its error-injection buttons. Plain ioctls, no libv4l2, so the
// answers are the driver's own.
class VividNode {
public:
    // The first /dev/videoN whose driver is vivid; empty when there is none.
    static QString findPath();

    // Opens path; isOpen() and openErrno() tell how that went.
    explicit VividNode(const QString& path);
    ~VividNode();
    VividNode(const VividNode&) = delete;
    VividNode& operator=(const VividNode&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int openErrno() const { return openErrno_; }

    QString card() const;
    // Pixel formats as four-character codes ("YUYV"), in the driver's order.
    QStringList pixelFormats() const;
    // The discrete frame sizes of a pixel format; empty when the sizes are not discrete.
    QList<QSize> frameSizes(const QString& fourcc) const;
    // The discrete frame intervals of a format at a size, each as seconds per frame.
    QList<v4l2_fract> frameIntervals(const QString& fourcc, QSize size) const;
    // The capture's time per frame (VIDIOC_G_PARM); 0/0 when it cannot be read.
    v4l2_fract timePerFrame() const;
    bool setTimePerFrame(v4l2_fract interval);

    QStringList inputNames() const;
    // The selected input; -1 when it cannot be read.
    int currentInput() const;

    // A control as the driver describes it (VIDIOC_QUERY_EXT_CTRL).
    struct Control {
        quint32 id = 0;
        QString name;
        quint32 type = 0; // V4L2_CTRL_TYPE_*
        quint32 flags = 0;
        qint64 minimum = 0;
        qint64 maximum = 0;
        qint64 step = 0;
    };
    // Every control of a control class (V4L2_CTRL_CLASS_USER, ...), compound ones included, in
    // the driver's order; the class's own heading control comes first.
    QList<Control> controls(quint32 controlClass) const;
    // The entries a menu or integer-menu control offers, each as (value, text); an integer menu's
    // text is its number. Entries the driver skips are left out.
    QList<QPair<qint64, QString>> menuItems(const Control& control) const;
    // The current value of the control of this name (VIDIOC_G_CTRL), if it can be read.
    std::optional<qint32> controlValue(const QString& name) const;

    // The id of the control with this name (VIDIOC_QUERY_EXT_CTRL), if the node has one.
    std::optional<quint32> controlId(const QString& name) const;
    // Sets the integer or menu control of this name; false when there is none or it refuses.
    bool setControl(const QString& name, int value);
    // Presses the button control of this name; false when there is none or the driver refuses.
    bool pressButton(const QString& name);

    // Detaches vivid from its platform device (its nodes go away) and attaches it again, as
    // unplugging and replugging a camera does. unbind() gives the device's name for bind().
    static QString unbind();
    static bool bind(const QString& device);

private:
    int fd_ = -1;
    int openErrno_ = 0;
};
