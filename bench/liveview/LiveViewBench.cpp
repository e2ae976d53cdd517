// What showing the live picture costs the program, with a capture device that costs nothing:
// the main window on a virtual microscope that hands over one still frame each time (its
// painting switched off), left running for a few seconds at 640×480, 30 frames a second, and at
// 1600×1200, 15 frames a second. CPU time is read for every thread of this process from
// /proc/self/task/*/stat; the threads of Qt's thread pool are watched for waking up (their
// context switches), which they must not do once per frame.
//
// The baseline, in the same run: the least a Qt program can do to show the same frames, a bare
// widget that copies each new frame out of the same capture object and draws it unscaled.
//
// Goals: 640×480×30 at most 8 % of one core, 1600×1200×15 at most 20 %, no pool thread woken
// per frame. Run on a quiet machine; QT_QPA_PLATFORM picks the screen (offscreen by default).

#include "ThreadTimes.h"
#include "app/TDataM.h"
#include "app/TwndMain.h"
#include "app/TwndMainUi.h"
#include "capture/DeviceBackends.h"
#include "platform/AppFolders.h"
#include "platform/BitmapView.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureFactory.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr int warmUpMs = 1500;
constexpr int measureMs = 6000;

struct Case {
    const char* name;
    int width, height;
    double fps;
    double goalPercent;
};
const Case cases[] = {{"640x480x30", 640, 480, 30, 8}, {"1600x1200x15", 1600, 1200, 15, 20}};

std::shared_ptr<VirtualDeviceRegistry> stillMicroscope(const Case& c) {
    VirtualDeviceDescription device = VirtualDeviceDescription::defaultMicroscope();
    device.formats = {VideoFormat::fixed(QStringLiteral("RGB24"), c.width, c.height, c.fps)};
    device.still = true;
    auto registry = std::make_shared<VirtualDeviceRegistry>();
    registry->addDevice(device);
    return registry;
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until ready() or the deadline.
template <typename Ready> bool waitFor(Ready ready, int ms) {
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ready() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(20);
    if (!ready())
        loop.exec();
    return ready();
}

struct Measurement {
    double percent = 0;     // CPU of the whole process, in % of one core
    double poolPercent = 0; // of which Qt's pool threads
    qint64 poolWakes = 0;
    int paints = 0;
    double seconds = 0;
};

Measurement measure(PaintCounter& counter) {
    runFor(warmUpMs);
    const auto before = threadTimes();
    const int paintsBefore = counter.paints;
    QElapsedTimer clock;
    clock.start();
    runFor(measureMs);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const auto after = threadTimes();
    Measurement m;
    m.seconds = seconds;
    m.paints = counter.paints - paintsBefore;
    for (const auto& [id, now] : after) {
        const auto then = before.find(id);
        const double used = now.seconds - (then != before.end() ? then->second.seconds : 0);
        m.percent += 100 * used / seconds;
        if (now.name == QLatin1String("Thread (pooled)")) {
            m.poolPercent += 100 * used / seconds;
            m.poolWakes += now.switches - (then != before.end() ? then->second.switches : 0);
        }
    }
    return m;
}

Measurement programLiveView(const Case& c) {
    TDataM skins;
    DataM = &skins;
    TwndMain window(DeviceBackends::virtualDevices(stillMicroscope(c)));
    window.show();
    BitmapView* view = window.ui().View1;
    PaintCounter counter(view);
    if (!waitFor([view] { return !view->shown().isNull(); }, 10000))
        std::printf("  %s: no live picture arrived\n", c.name);
    const Measurement m = measure(counter);
    DataM = nullptr;
    return m;
}

// The least a Qt program does to show the frames.
class BareView : public QWidget {
public:
    explicit BareView(CaptureDevice* capture)
        : capture_(capture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(capture, &CaptureDevice::newFrame, this, [this] {
            capture_->GetSample(frame_);
            update();
        });
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, frame_);
    }
    const QImage& frame() const { return frame_; }

private:
    CaptureDevice* capture_;
    QImage frame_;
};

Measurement bareLiveView(const Case& c) {
    auto registry = stillMicroscope(c);
    std::unique_ptr<CaptureDevice> capture =
        CaptureFactory(QStringLiteral("virtual"), registry).create();
    capture->SetVideoInput(0);
    capture->EnableSampleGrabber(true);
    capture->ExConnect(c.width, c.height, QString());
    capture->Run();
    BareView view(capture.get());
    view.resize(c.width, c.height);
    view.show();
    PaintCounter counter(&view);
    waitFor([&view] { return !view.frame().isNull(); }, 10000);
    return measure(counter);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    AppFolders::overrideProgramFolder(QStringLiteral(TAVORIN_STAGE_DIR));

    std::printf("Live view with a still virtual microscope, %d s each, on \"%s\":\n",
                measureMs / 1000, qPrintable(QGuiApplication::platformName()));
    bool met = true;
    for (const Case& c : cases) {
        const Measurement bare = bareLiveView(c);
        const Measurement ours = programLiveView(c);
        const double fps = ours.paints / ours.seconds;
        std::printf("  %-13s bare view %5.1f %% of a core (%4.1f paints/s)\n", c.name, bare.percent,
                    bare.paints / bare.seconds);
        const bool cpuMet = ours.percent <= c.goalPercent;
        std::printf("  %-13s program   %5.1f %% of a core (%4.1f paints/s) = %.2fx the bare view"
                    "   goal <= %.0f %%: %s\n",
                    c.name, ours.percent, fps, bare.percent > 0 ? ours.percent / bare.percent : 0.0,
                    c.goalPercent, cpuMet ? "met" : "MISSED");
        const double frames = c.fps * ours.seconds;
        const double wakesPerFrame = ours.poolWakes / frames;
        const bool poolMet = wakesPerFrame < 0.05;
        std::printf("  %-13s Qt pool threads: %lld wakes, %.2f a frame, %.1f %% of a core"
                    "   goal none per frame: %s\n",
                    c.name, qint64(ours.poolWakes), wakesPerFrame, ours.poolPercent,
                    poolMet ? "met" : "MISSED");
        met = met && cpuMet && poolMet;
    }
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
