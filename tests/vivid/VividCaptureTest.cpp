// The V4L2 backend on a real driver: the kernel's vivid, loaded in the emulated machine with one
// capture node of two webcam inputs. This program runs inside that machine (run-in-vm.sh).
#include "UinputButton.h"
#include "VividNode.h"
#include "platform/capture/CaptureControlDialog.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureFactory.h"
#include "platform/capture/v4l2/CameraButtonFinder.h"
#include "platform/capture/v4l2/V4l2CaptureBackend.h"
#include "platform/devices/ImagingDeviceList.h"
#include "platform/devices/ImagingDeviceListFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/input.h>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(", ").toStdString() << ']';
}

void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

namespace {

// Emulation is slow and the machine may be loaded: waits only bound a hang.
constexpr int patience = 20000;

// What a running capture object delivers, taken on each new-frame notification.
class FrameLog {
public:
    explicit FrameLog(CaptureDevice& capture) {
        QObject::connect(&capture, &CaptureDevice::newFrame, &context_, [this, &capture] {
            QImage image;
            if (!capture.GetSample(image))
                return;
            const quint64 sequence = capture.sampleSequence();
            // Two notifications may see the same frame; only a new number counts.
            if (sequences.isEmpty() || sequence != sequences.last())
                sequences << sequence;
            sizes << image.size();
            formats << image.format();
            last = image;
        });
    }

    bool waitForFrames(int count) {
        return QTest::qWaitFor([&] { return sequences.size() >= count; }, patience);
    }

    QList<quint64> sequences;
    QList<QSize> sizes;
    QList<QImage::Format> formats;
    QImage last;

private:
    QObject context_;
};

// Every code waiting after the first event notification (or after giving up on it), and a
// little while longer.
QList<int> waitForEvents(CaptureDevice& capture, QSignalSpy& spy) {
    QList<int> codes;
    if (spy.isEmpty())
        spy.wait(patience);
    QTest::qWait(300);
    int code = 0;
    while (capture.GetEventCode(code))
        codes << code;
    return codes;
}

// What a capture object's event notifications bring. Each notification takes every waiting code,
// as the live view does.
class EventLog {
public:
    explicit EventLog(CaptureDevice& capture) {
        QObject::connect(&capture, &CaptureDevice::eventWaiting, &context_, [this, &capture] {
            ++notifications;
            int code = 0;
            while (capture.GetEventCode(code))
                codes << code;
        });
    }

    bool waitForCodes(int count) {
        return QTest::qWaitFor([&] { return codes.size() >= count; }, patience);
    }

    void clear() {
        codes.clear();
        notifications = 0;
    }

    QList<int> codes;
    int notifications = 0;

private:
    QObject context_;
};

// Selects vivid in the capture object's input list and connects, at size when one is given.
void connectVivid(CaptureDevice& capture, QSize size = {}, const QString& format = QString()) {
    const int index = capture.VideoInputs().IndexOf("vivid");
    if (index < 0)
        return;
    capture.SetVideoInput(index);
    capture.EnableSampleGrabber(true);
    if (size.isValid())
        capture.ExConnect(size.width(), size.height(), format);
    else
        capture.Connect();
}

std::unique_ptr<CaptureDevice> connectToVivid(const CaptureFactory& factory, QSize size = {},
                                              const QString& format = QString()) {
    std::unique_ptr<CaptureDevice> capture = factory.create();
    connectVivid(*capture, size, format);
    return capture;
}

// The program's retry loop: one attempt a second with a fresh capture object, until one connects.
std::unique_ptr<CaptureDevice> retryUntilConnected(const CaptureFactory& factory) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::unique_ptr<CaptureDevice> capture = connectToVivid(factory);
        if (capture->Connected())
            return capture;
        QTest::qWait(1000);
    }
    return nullptr;
}

// The imaging-device list walked to its end; lastError is what the walk ended with.
QList<ImagingDevice> imagingDevices(quint32& lastError) {
    std::unique_ptr<ImagingDeviceList> list = ImagingDeviceListFactory("udev").create();
    QList<ImagingDevice> devices;
    lastError = ImagingDeviceList::InvalidData;
    if (!list || !list->open())
        return devices;
    ImagingDevice device;
    for (int i = 0; list->device(i, device); ++i)
        devices << device;
    lastError = list->lastError();
    list->close();
    return devices;
}

QStringList distinctFormats(const CaptureDevice& capture) {
    QStringList texts;
    for (int i = 0; i < capture.VideoFormatsCount(); ++i)
        if (!texts.contains(capture.VideoFormats(i).format))
            texts << capture.VideoFormats(i).format;
    return texts;
}

bool near(QRgb pixel, QRgb expected, int tolerance) {
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

class VividCapture : public testing::Test {
protected:
    void SetUp() override {
        nodePath = VividNode::findPath();
        ASSERT_FALSE(nodePath.isEmpty()) << "no vivid node in /dev";
    }

    CaptureFactory factory{"v4l2"};
    QString nodePath;
};

TEST_F(VividCapture, ListsTheNodeByItsCardName) {
    VividNode node(nodePath);
    ASSERT_TRUE(node.isOpen());
    ASSERT_EQ(node.card(), "vivid");

    std::unique_ptr<CaptureDevice> capture = factory.create();
    EXPECT_EQ(capture->backendKind(), "v4l2");
    EXPECT_EQ(capture->VideoInputs().names(), QStringList{"vivid"});
    EXPECT_EQ(capture->VideoInputs().IndexOf("VIVID"), 0);
}

// The device search reads these texts and looks its description and name up in the input list.
TEST_F(VividCapture, IsAnImagingDeviceNamedAsInTheInputList) {
    quint32 lastError = 0;
    const QList<ImagingDevice> devices = imagingDevices(lastError);
    EXPECT_EQ(lastError, ImagingDeviceList::NoMoreItems);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].hardwareId, "ROOT\\VIVID") << "vivid sits on no bus of its own";
    EXPECT_EQ(devices[0].friendlyName, "vivid");

    std::unique_ptr<CaptureDevice> capture = factory.create();
    EXPECT_EQ(capture->VideoInputs().IndexOf(devices[0].description), 0);
    EXPECT_EQ(capture->VideoInputs().IndexOf(devices[0].friendlyName), 0);
}

TEST_F(VividCapture, OffersEveryNativeFormatWithItsFrameSizes) {
    std::unique_ptr<CaptureDevice> capture = connectToVivid(factory);
    ASSERT_TRUE(capture->Connected());
    VividNode node(nodePath);
    const QStringList native = node.pixelFormats();
    ASSERT_TRUE(native.contains("YUYV")) << "vivid offers " << native.join(' ').toStdString();

    const QStringList listed = distinctFormats(*capture);
    QStringList unlisted;
    for (const QString& format : native)
        if (!listed.contains(format))
            unlisted << format;
    EXPECT_EQ(listed.size(), native.size()) << "not listed: " << unlisted.join(' ').toStdString();

    QList<QSize> offered;
    QSize largest;
    for (int i = 0; i < capture->VideoFormatsCount(); ++i) {
        const VideoFormat format = capture->VideoFormats(i);
        largest = largest.expandedTo({format.maxWidth, format.maxHeight});
        if (format.format != "YUYV")
            continue;
        EXPECT_EQ(format.minWidth, format.maxWidth) << "webcam sizes are discrete";
        EXPECT_EQ(format.minHeight, format.maxHeight);
        offered << QSize(format.maxWidth, format.maxHeight);
    }
    QList<QSize> expected = node.frameSizes("YUYV");
    ASSERT_FALSE(expected.isEmpty());
    const auto byArea = [](QSize a, QSize b) {
        return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
    };
    std::sort(offered.begin(), offered.end(), byArea);
    std::sort(expected.begin(), expected.end(), byArea);
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(largest, expected.last());
}

TEST_F(VividCapture, ListsAndRoutesBothInputs) {
    std::unique_ptr<CaptureDevice> capture = connectToVivid(factory);
    ASSERT_TRUE(capture->Connected());
    VividNode node(nodePath);
    const QStringList sources = capture->VideoInputSources();
    EXPECT_EQ(sources, node.inputNames());
    EXPECT_EQ(sources.size(), 2);

    EXPECT_TRUE(capture->SetInputSource(1));
    EXPECT_EQ(node.currentInput(), 1);
    EXPECT_FALSE(capture->SetInputSource(2));
    EXPECT_EQ(node.currentInput(), 1) << "a missing source leaves the routing alone";

    FrameLog log(*capture);
    capture->Run();
    EXPECT_TRUE(log.waitForFrames(3)) << "no frames from input 1";
    EXPECT_TRUE(capture->SetInputSource(0));
    EXPECT_EQ(node.currentInput(), 0);
}

TEST_F(VividCapture, StreamsRgb32FramesOfTheConnectedSize) {
    // Without its text overlay, which covers half a small frame, vivid draws only the bars.
    ASSERT_TRUE(VividNode(nodePath).setControl("OSD Text Mode", 2));
    // The backend's own choice at three sizes, and the YUV formats that cameras deliver.
    const struct {
        QSize size;
        QString format;
    } cases[] = {{{640, 480}, ""},
                 {{320, 180}, ""},
                 {{1280, 720}, ""},
                 {{640, 480}, "YUYV"},
                 {{640, 480}, "NV12"}};
    for (const auto& [size, asked] : cases) {
        SCOPED_TRACE(testing::PrintToString(size) + " " + asked.toStdString());
        std::unique_ptr<CaptureDevice> capture = connectToVivid(factory, size, asked);
        ASSERT_TRUE(capture->Connected());
        int width = 0, height = 0;
        QString format;
        ASSERT_TRUE(capture->GetCurrentVideoFormat(width, height, format));
        SCOPED_TRACE("pixel format " + format.toStdString());
        EXPECT_EQ(QSize(width, height), size) << "vivid offers this size";
        if (!asked.isEmpty()) {
            EXPECT_EQ(format, asked);
        }

        FrameLog log(*capture);
        capture->Run();
        ASSERT_TRUE(capture->Running());
        ASSERT_TRUE(log.waitForFrames(5));
        capture->Stop();
        EXPECT_FALSE(capture->Running());

        for (int i = 0; i < log.sizes.size(); ++i) {
            EXPECT_EQ(log.sizes[i], size);
            EXPECT_EQ(log.formats[i], QImage::Format_RGB32);
        }
        // vivid skips numbers when emulation cannot keep its pace, so they only have to grow.
        for (int i = 1; i < log.sequences.size(); ++i)
            EXPECT_GT(log.sequences[i], log.sequences[i - 1]);

        // vivid's default picture: 75 % colour bars, white to black, across the middle row.
        const QRgb bars[] = {qRgb(191, 191, 191), qRgb(191, 191, 0), qRgb(0, 191, 191),
                             qRgb(0, 191, 0),     qRgb(191, 0, 191), qRgb(191, 0, 0),
                             qRgb(0, 0, 191),     qRgb(0, 0, 0)};
        const int y = size.height() / 2;
        for (int bar = 0; bar < 8; ++bar) {
            const int x = (2 * bar + 1) * size.width() / 16;
            const QRgb pixel = log.last.pixel(x, y);
            EXPECT_TRUE(near(pixel, bars[bar], 40))
                << "bar " << bar << " at " << x << "," << y << " is " << std::hex << pixel;
        }
    }
}

TEST_F(VividCapture, SetsTheFrameRateItself) {
    VividNode before(nodePath);
    ASSERT_TRUE(before.setTimePerFrame({1, 1})) << "vivid refuses 1 fps";
    const QList<v4l2_fract> intervals = before.frameIntervals("YUYV", {640, 480});
    ASSERT_FALSE(intervals.isEmpty());
    // The fastest rate of this size up to 30 fps; vivid offers the same rates for every format.
    v4l2_fract wanted{0, 0};
    for (const v4l2_fract interval : intervals) {
        const double fps = double(interval.denominator) / interval.numerator;
        const double best = wanted.numerator ? double(wanted.denominator) / wanted.numerator : 0;
        if (fps <= 30.0 + 1e-9 && fps > best)
            wanted = interval;
    }
    ASSERT_NE(wanted.numerator, 0u);

    std::unique_ptr<CaptureDevice> capture = connectToVivid(factory, {640, 480});
    ASSERT_TRUE(capture->Connected());
    const v4l2_fract set = VividNode(nodePath).timePerFrame();
    EXPECT_EQ(quint64(set.numerator) * wanted.denominator,
              quint64(wanted.numerator) * set.denominator)
        << "time per frame " << set.numerator << "/" << set.denominator << ", wanted "
        << wanted.numerator << "/" << wanted.denominator;
}

// One of vivid's error injections, and when it is pressed.
struct Injection {
    const char* control;
    bool beforeRun; // pressed after connecting but before Run, else while frames arrive
    const char* name;
};

void PrintTo(const Injection& injection, std::ostream* out) {
    *out << injection.name;
}

class VividInjection : public VividCapture, public testing::WithParamInterface<Injection> {};

// Each injection ends in the no-device path: one DeviceLost event, the program drops the capture
// object, and its next attempt with a fresh one connects and streams again.
TEST_P(VividInjection, BecomesDeviceLostAndARetryConnects) {
    const Injection injection = GetParam();
    {
        std::unique_ptr<CaptureDevice> capture = connectToVivid(factory, {640, 480});
        ASSERT_TRUE(capture->Connected());
        QSignalSpy eventSpy(capture.get(), &CaptureDevice::eventWaiting);
        FrameLog log(*capture);
        VividNode node(nodePath);
        ASSERT_TRUE(node.controlId(injection.control).has_value())
            << "vivid has no control \"" << injection.control << "\"";
        if (injection.beforeRun) {
            ASSERT_TRUE(node.pressButton(injection.control));
            capture->Run();
            EXPECT_FALSE(capture->Running()) << "streaming did not start";
        } else {
            capture->Run();
            ASSERT_TRUE(log.waitForFrames(2));
            ASSERT_TRUE(node.pressButton(injection.control));
        }

        const QList<int> codes = waitForEvents(*capture, eventSpy);
        EXPECT_EQ(codes, QList<int>{CaptureSink::DeviceLost});
        EXPECT_FALSE(eventSpy.isEmpty()) << "no event notification";

        // The program's answer to DeviceLost: disconnect and drop the capture object.
        capture->Disconnect();
    }

    std::unique_ptr<CaptureDevice> again = retryUntilConnected(factory);
    ASSERT_TRUE(again) << "vivid did not come back";
    FrameLog log(*again);
    again->Run();
    EXPECT_TRUE(again->Running());
    EXPECT_TRUE(log.waitForFrames(3)) << "no frames after reconnecting";
}

INSTANTIATE_TEST_SUITE_P(
    Vivid, VividInjection,
    testing::Values(Injection{"Disconnect", false, "DisconnectGivesEnodev"},
                    Injection{"Inject Fatal Streaming Error", false, "FatalErrorGivesEio"},
                    Injection{"Inject VIDIOC_STREAMON Error", true, "StreamonFails"}),
    [](const testing::TestParamInfo<Injection>& info) { return std::string(info.param.name); });

// Unbinding the driver removes the node, as unplugging a camera does; rebinding brings it back.
TEST_F(VividCapture, VanishedNodeBecomesDeviceLostAndComesBackWhenRebound) {
    std::unique_ptr<CaptureDevice> capture = connectToVivid(factory, {640, 480});
    ASSERT_TRUE(capture->Connected());
    QSignalSpy eventSpy(capture.get(), &CaptureDevice::eventWaiting);
    FrameLog log(*capture);
    capture->Run();
    ASSERT_TRUE(log.waitForFrames(2));

    const QString device = VividNode::unbind();
    ASSERT_FALSE(device.isEmpty()) << "cannot unbind vivid";
    struct Rebind {
        QString device;
        bool done = false;
        ~Rebind() {
            if (!done)
                VividNode::bind(device);
        }
    } rebind{device};

    EXPECT_EQ(waitForEvents(*capture, eventSpy), QList<int>{CaptureSink::DeviceLost});
    EXPECT_FALSE(eventSpy.isEmpty()) << "no event notification";
    capture->Disconnect();
    capture.reset();

    std::unique_ptr<CaptureDevice> missing = connectToVivid(factory);
    EXPECT_EQ(missing->VideoInputs().IndexOf("vivid"), -1) << "an unbound node is still listed";
    EXPECT_FALSE(missing->Connected());
    missing.reset();
    quint32 lastError = 0;
    EXPECT_TRUE(imagingDevices(lastError).isEmpty());
    EXPECT_EQ(lastError, ImagingDeviceList::NoMoreItems);

    ASSERT_TRUE(VividNode::bind(device));
    rebind.done = true;
    std::unique_ptr<CaptureDevice> again = retryUntilConnected(factory);
    ASSERT_TRUE(again) << "vivid did not come back";
    FrameLog againLog(*again);
    again->Run();
    EXPECT_TRUE(againLog.waitForFrames(3));
}

// A capture object connected to vivid at 640 × 480 that watches eventNode for the camera key.
std::unique_ptr<CaptureDevice> connectWatchingButton(const QString& eventNode) {
    auto backend = std::make_unique<V4l2CaptureBackend>();
    backend->setButtonNode(eventNode);
    auto capture = std::make_unique<CaptureDevice>(std::move(backend));
    connectVivid(*capture, {640, 480});
    return capture;
}

// A key report of a button: the key and its value (1 pressed, 2 repeated while held, 0 released).
struct KeyReport {
    int code;
    int value;
};

// vivid has no button, and udevd, which would find a camera's own one, does not run here: the
// backend is pointed at a uinput device instead.
TEST_F(VividCapture, CameraKeyOnTheButtonNodeRequestsOnePhotoPerPress) {
    UinputButton button;
    ASSERT_TRUE(button.isCreated()) << button.error().toStdString();
    const QString eventNode = button.eventNode();
    ASSERT_FALSE(eventNode.isEmpty()) << "the uinput device has no event node";
    ASSERT_TRUE(CameraButtonFinder::hasCameraKey(eventNode)) << eventNode.toStdString();

    const std::unique_ptr<CaptureDevice> owned = connectWatchingButton(eventNode);
    CaptureDevice& capture = *owned;
    ASSERT_TRUE(capture.Connected());
    EventLog events(capture);
    FrameLog frames(capture);

    // Sends the reports, waits for the first code, then for three frames more: the backend reads
    // the button in the loop that takes the frames, so by then it has read every report.
    const auto press = [&](const QList<KeyReport>& reports) {
        events.clear();
        for (const auto& [code, value] : reports)
            EXPECT_TRUE(button.send(code, value));
        events.waitForCodes(1);
        EXPECT_TRUE(frames.waitForFrames(int(frames.sequences.size()) + 3)) << "the frames stopped";
        EXPECT_TRUE(capture.Running());
    };

    capture.Run();
    // The streaming thread opens the button node before its first frame; presses before that
    // would be lost.
    ASSERT_TRUE(frames.waitForFrames(2));
    // Each sequence holds one press of the camera key, so each gives exactly one request.
    const struct {
        const char* what;
        QList<KeyReport> reports;
    } cases[] = {
        {"a press and release", {{KEY_CAMERA, 1}, {KEY_CAMERA, 0}}},
        {"a second press", {{KEY_CAMERA, 1}, {KEY_CAMERA, 0}}},
        {"held down", {{KEY_CAMERA, 1}, {KEY_CAMERA, 2}, {KEY_CAMERA, 2}, {KEY_CAMERA, 0}}},
        {"another key before it", {{KEY_A, 1}, {KEY_A, 0}, {KEY_CAMERA, 1}, {KEY_CAMERA, 0}}},
    };
    for (const auto& [what, reports] : cases) {
        SCOPED_TRACE(what);
        press(reports);
        EXPECT_EQ(events.codes, QList<int>{CaptureSink::PhotoRequest});
        EXPECT_EQ(events.notifications, 1);
    }

    // The next streaming thread watches the button again.
    capture.Stop();
    capture.Run();
    ASSERT_TRUE(frames.waitForFrames(int(frames.sequences.size()) + 2));
    {
        SCOPED_TRACE("after Stop and Run");
        press({{KEY_CAMERA, 1}, {KEY_CAMERA, 0}});
        EXPECT_EQ(events.codes, QList<int>{CaptureSink::PhotoRequest});
    }

    // A button that goes away takes nothing else with it.
    events.clear();
    button.destroy();
    EXPECT_TRUE(frames.waitForFrames(int(frames.sequences.size()) + 3)) << "the frames stopped";
    EXPECT_TRUE(capture.Running());
    EXPECT_EQ(events.codes, QList<int>{});
}

// While alive, this thread, and the threads it starts, may open a file only as its mode allows:
// root without the capabilities that override file modes, as an ordinary user is.
class FileModesApply {
public:
    FileModesApply() {
        capget(&header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        active_ = capset(&header_, reduced) == 0;
    }
    ~FileModesApply() { capset(&header_, saved_); }
    bool active() const { return active_; }

private:
    static int capget(__user_cap_header_struct* h, __user_cap_data_struct* d) {
        return int(syscall(SYS_capget, h, d));
    }
    static int capset(__user_cap_header_struct* h, __user_cap_data_struct* d) {
        return int(syscall(SYS_capset, h, d));
    }
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

// A camera's button whose node the user may not open, as on a system without the seat's access
// rule: every start of the stream says so, the frames go on, and presses are not seen.
TEST_F(VividCapture, ButtonNodeThatMayNotBeOpenedIsReportedAtEachStart) {
    UinputButton button;
    ASSERT_TRUE(button.isCreated()) << button.error().toStdString();
    const QString eventNode = button.eventNode();
    ASSERT_FALSE(eventNode.isEmpty()) << "the uinput device has no event node";
    ASSERT_EQ(::chmod(QFile::encodeName(eventNode).constData(), 0), 0);
    FileModesApply asAUser;
    ASSERT_TRUE(asAUser.active());
    // The keys come from sysfs, which anyone may read.
    EXPECT_TRUE(CameraButtonFinder::hasCameraKey(eventNode));

    const std::unique_ptr<CaptureDevice> owned = connectWatchingButton(eventNode);
    CaptureDevice& capture = *owned;
    ASSERT_TRUE(capture.Connected());
    EventLog events(capture);
    FrameLog frames(capture);

    for (const char* start : {"the first start", "after Stop and Run"}) {
        SCOPED_TRACE(start);
        events.clear();
        capture.Run();
        ASSERT_TRUE(events.waitForCodes(1));
        EXPECT_EQ(events.codes, QList<int>{CaptureSink::ButtonUnreadable});
        EXPECT_TRUE(button.send(KEY_CAMERA, 1));
        EXPECT_TRUE(button.send(KEY_CAMERA, 0));
        EXPECT_TRUE(frames.waitForFrames(int(frames.sequences.size()) + 3)) << "the frames stopped";
        EXPECT_EQ(events.codes, QList<int>{CaptureSink::ButtonUnreadable});
        capture.Stop();
    }
}

// The dialog's widget of a control: its row, named after the control's id.
QWidget* controlWidget(QDialog& dialog, quint32 id) {
    return dialog.findChild<QWidget*>(QStringLiteral("control-%1").arg(id));
}

// The text of the tab whose page holds widget.
QString pageTitle(QDialog& dialog, const QWidget* widget) {
    const auto* tabs = dialog.findChild<QTabWidget*>();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(widget))
            return tabs->tabText(i);
    return {};
}

// The text of the label in front of widget in its form row.
QString rowLabel(const QWidget* widget) {
    const auto* form = widget->parentWidget()
                           ? qobject_cast<QFormLayout*>(widget->parentWidget()->layout())
                           : nullptr;
    const auto* label =
        form ? qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(widget))) : nullptr;
    return label ? label->text() : QString();
}

// Every control of vivid's user class, one of each kind the dialog offers among them, in the
// widget of its kind with the driver's range, entries, value and state.
TEST_F(VividCapture, PropertyDialogShowsEachUserControlInAWidgetOfItsKind) {
    std::unique_ptr<CaptureDevice> capture = connectToVivid(factory);
    ASSERT_TRUE(capture->Connected());
    std::unique_ptr<QDialog> dialog(capture->createPropertyDialog());
    ASSERT_TRUE(dialog);
    VividNode node(nodePath);
    const QList<VividNode::Control> controls = node.controls(V4L2_CTRL_CLASS_USER);
    ASSERT_FALSE(controls.isEmpty());
    ASSERT_EQ(controls.first().type, quint32(V4L2_CTRL_TYPE_CTRL_CLASS));
    const QString page = controls.first().name;

    QSet<quint32> shown;
    for (const VividNode::Control& control : controls.mid(1)) {
        SCOPED_TRACE(control.name.toStdString());
        QWidget* widget = controlWidget(*dialog, control.id);
        const bool offered =
            !(control.flags & V4L2_CTRL_FLAG_DISABLED) &&
            (control.type == V4L2_CTRL_TYPE_INTEGER || control.type == V4L2_CTRL_TYPE_BOOLEAN ||
             control.type == V4L2_CTRL_TYPE_MENU || control.type == V4L2_CTRL_TYPE_INTEGER_MENU ||
             control.type == V4L2_CTRL_TYPE_BUTTON);
        if (!offered) {
            EXPECT_EQ(widget, nullptr) << "a control of type " << control.type << " has a row";
            continue;
        }
        ASSERT_NE(widget, nullptr) << "no row";
        shown.insert(control.type);
        EXPECT_EQ(pageTitle(*dialog, widget), page);
        EXPECT_EQ(widget->isEnabled(),
                  !(control.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_INACTIVE)));
        // A volatile control changes by itself, so its value is not compared.
        const bool steady = !(control.flags & V4L2_CTRL_FLAG_VOLATILE);
        const std::optional<qint32> value = node.controlValue(control.name);

        switch (control.type) {
        case V4L2_CTRL_TYPE_INTEGER: {
            EXPECT_EQ(rowLabel(widget), control.name);
            const auto* slider = widget->findChild<QSlider*>();
            ASSERT_NE(slider, nullptr) << "no slider";
            EXPECT_EQ(slider->minimum(), std::clamp<qint64>(control.minimum, INT_MIN, INT_MAX));
            EXPECT_EQ(slider->maximum(), std::clamp<qint64>(control.maximum, INT_MIN, INT_MAX));
            // Page Up and Page Down move a tenth of the way.
            const qint64 range = qint64(slider->maximum()) - slider->minimum();
            EXPECT_GE(slider->pageStep(), std::max<qint64>(control.step, range / 10))
                << "page step of a slider from " << slider->minimum() << " to "
                << slider->maximum();
            if (steady && value) {
                EXPECT_EQ(slider->value(), *value);
            }
            break;
        }
        case V4L2_CTRL_TYPE_BOOLEAN: {
            EXPECT_EQ(rowLabel(widget), control.name);
            const auto* box = qobject_cast<QCheckBox*>(widget);
            ASSERT_NE(box, nullptr)
                << "not a check box but a " << widget->metaObject()->className();
            if (steady && value) {
                EXPECT_EQ(box->isChecked(), *value != 0);
            }
            break;
        }
        case V4L2_CTRL_TYPE_MENU:
        case V4L2_CTRL_TYPE_INTEGER_MENU: {
            EXPECT_EQ(rowLabel(widget), control.name);
            const auto* list = qobject_cast<QComboBox*>(widget);
            ASSERT_NE(list, nullptr) << "not a list but a " << widget->metaObject()->className();
            QStringList texts, expected;
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
            for (const auto& item : node.menuItems(control))
                expected << item.second;
            EXPECT_EQ(texts, expected);
            if (steady && value) {
                EXPECT_EQ(list->currentData().toLongLong(), *value);
            }
            break;
        }
        case V4L2_CTRL_TYPE_BUTTON: {
            const auto* button = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(button, nullptr)
                << "not a push button but a " << widget->metaObject()->className();
            EXPECT_EQ(button->text(), control.name);
            break;
        }
        }
    }
    // vivid's user class has every kind; a loop that met none of one proves nothing about it.
    for (const quint32 type : {V4L2_CTRL_TYPE_INTEGER, V4L2_CTRL_TYPE_BOOLEAN, V4L2_CTRL_TYPE_MENU,
                               V4L2_CTRL_TYPE_BUTTON})
        EXPECT_TRUE(shown.contains(type)) << "no control of type " << type << " was shown";
}

// Changes through the dialog's widgets reach the driver, and the rows follow the driver.
TEST_F(VividCapture, PropertyDialogChangesReachTheDriverAndFollowIt) {
    std::unique_ptr<CaptureDevice> capture = connectToVivid(factory);
    ASSERT_TRUE(capture->Connected());
    std::unique_ptr<QDialog> created(capture->createPropertyDialog());
    auto* dialog = qobject_cast<CaptureControlDialog*>(created.get());
    ASSERT_TRUE(dialog);
    VividNode node(nodePath);
    // The later tests see vivid as it was.
    struct Restore {
        VividNode& node;
        QList<QPair<QString, qint32>> values;
        ~Restore() {
            for (const auto& [name, value] : values)
                node.setControl(name, value);
        }
    } restore{node, {}};
    for (const char* name : {"Brightness", "Menu", "Gain, Automatic"}) {
        const std::optional<qint32> value = node.controlValue(name);
        ASSERT_TRUE(value) << "vivid has no readable control \"" << name << "\"";
        restore.values << QPair<QString, qint32>(name, *value);
    }

    QWidget* row = controlWidget(*dialog, *node.controlId("Brightness"));
    ASSERT_NE(row, nullptr);
    auto* slider = row->findChild<QSlider*>();
    auto* number = row->findChild<QSpinBox*>();
    ASSERT_TRUE(slider && number);
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<int()> expected;
    } changes[] = {
        {"End on the slider", [&] { QTest::keyClick(slider, Qt::Key_End); },
         [&] {
             return slider->maximum();
         }},
        {"Page Down on the slider", [&] { QTest::keyClick(slider, Qt::Key_PageDown); },
         [&] {
             return slider->maximum() - slider->pageStep();
         }},
        {"a number typed",
         [&] {
             number->selectAll();
             QTest::keyClicks(number, "17");
             QTest::keyClick(number, Qt::Key_Enter);
         },
         [] {
             return 17;
         }},
    };
    for (const auto& [what, change, expected] : changes) {
        SCOPED_TRACE(what);
        const int wanted = expected();
        change();
        EXPECT_EQ(node.controlValue("Brightness"), wanted) << "VIDIOC_G_CTRL";
        EXPECT_EQ(slider->value(), wanted);
        EXPECT_EQ(number->value(), wanted);
    }
    ASSERT_TRUE(node.setControl("Brightness", 99));
    dialog->refresh();
    EXPECT_EQ(slider->value(), 99) << "a change elsewhere shows after refresh()";
    EXPECT_EQ(number->value(), 99);

    // Up in the list takes the entry above, past a value the driver skips.
    const std::optional<quint32> menuId = node.controlId("Menu");
    ASSERT_TRUE(menuId);
    auto* list = qobject_cast<QComboBox*>(controlWidget(*dialog, *menuId));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->currentIndex(), 0);
    const qint64 above = list->itemData(list->currentIndex() - 1).toLongLong();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(node.controlValue("Menu"), above) << "VIDIOC_G_CTRL";
    EXPECT_EQ(list->currentData().toLongLong(), above);

    // Turning automatic gain off frees the gain: every row is read back after a change.
    auto* autoGain =
        qobject_cast<QCheckBox*>(controlWidget(*dialog, *node.controlId("Gain, Automatic")));
    QWidget* gain = controlWidget(*dialog, *node.controlId("Gain"));
    ASSERT_TRUE(autoGain && gain);
    ASSERT_TRUE(autoGain->isChecked());
    EXPECT_FALSE(gain->isEnabled()) << "vivid's gain follows the automatic one";
    autoGain->click();
    EXPECT_EQ(node.controlValue("Gain, Automatic"), 0) << "VIDIOC_G_CTRL";
    EXPECT_TRUE(gain->isEnabled());
}

} // namespace
