#include "app/DesktopIdentity.h"
#include "app/EditionProfile.h"
#include "app/ProgramIcon.h"
#include "app/TDataM.h"
#include "app/TwndMain.h"
#include "app/demo/DemoOptions.h"
#include "app/demo/VirtualMicroscopeWindow.h"
#include "capture/DeviceBackends.h"
#include "platform/AppFolders.h"
#include "platform/BitmapView.h"
#include "platform/GuardedApplication.h"
#include "platform/TerminationSignals.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <QScreen>
#include <cstdio>
#include <memory>

namespace {

// Closing the main window ends the demo, whatever the control window does; and the control
// window keeps beside the main window as it is fitted to the picture and moved, so that it never
// hides the menus, the tool bar or the lists.
class MainWindowWatcher : public QObject {
public:
    MainWindowWatcher(TwndMain* window, QWidget* controls)
        : QObject(window)
        , window_(window)
        , controls_(controls) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            placeControls();
        return false;
    }
    void placeControls() {
        if (window_->isFullScreen() || window_->isMaximized() || !window_->screen())
            return;
        const QRect area = window_->screen()->availableGeometry();
        const QRect main = window_->frameGeometry();
        const QSize size = controls_->frameGeometry().size();
        constexpr int Gap = 12;
        QPoint at = main.topRight() + QPoint(Gap, 0);
        if (!area.contains(QRect(at, size)))
            at = main.topLeft() - QPoint(Gap + size.width(), 0);
        if (!area.contains(QRect(at, size))) {
            // No room beside it: over the live picture's lower left corner.
            const QWidget* view = window_->ui().View1;
            at = view->mapToGlobal(QPoint(Gap, view->height() - size.height() - Gap));
        }
        controls_->move(at);
    }

private:
    TwndMain* window_;
    QWidget* controls_;
};

} // namespace

// Tavorin with a virtual microscope in place of the system's cameras, and a window that plays
// the device's snapshot button and USB plug. No splash: the demo is for trying things quickly.
int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    const DemoOptions options = DemoOptions::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return options.error.startsWith(QLatin1String("Usage")) ? 0 : 2;
    }
    const QString folder = AppFolders::programFolder();
    ReadProfileBesideProgram(folder);
    DesktopIdentity::demo().apply();
    QApplication::setWindowIcon(QIcon(programIcon(64)));

    auto registry = std::make_shared<VirtualDeviceRegistry>();
    const int device = registry->addDevice(options.device);
    TDataM skins;
    DataM = &skins;
    // Outlives the window, so a second signal while it closes cannot cut its saves short.
    TerminationSignals termination;
    auto window = std::make_unique<TwndMain>(DeviceBackends::virtualDevices(registry));
    VirtualMicroscopeWindow controls(registry, device);
    QObject::connect(&termination, &TerminationSignals::requested, &app, &QCoreApplication::quit);
    app.setQuitOnLastWindowClosed(false);
    MainWindowWatcher watcher(window.get(), &controls);
    window->show();
    controls.show();
    watcher.placeControls();
    app.exec();
    return 0;
}
