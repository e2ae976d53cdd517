#include "app/DesktopIdentity.h"
#include "app/EditionProfile.h"
#include "app/ProgramIcon.h"
#include "app/TDataM.h"
#include "app/TwndMain.h"
#include "app/demo/DemoOptions.h"
#include "app/demo/VirtualMicroscopeWindow.h"
#include "capture/DeviceBackends.h"
#include "platform/AppFolders.h"
#include "platform/GuardedApplication.h"
#include "platform/TerminationSignals.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <cstdio>
#include <memory>

namespace {

class MainWindowCloseWatcher : public QObject {
public:
    explicit MainWindowCloseWatcher(QWidget* window)
        : QObject(window) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        return false;
    }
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
    window->show();
    controls.move(window->frameGeometry().topRight() + QPoint(12, 0));
    controls.show();
    // Closing the main window ends the demo, whatever the control window does.
    app.setQuitOnLastWindowClosed(false);
    MainWindowCloseWatcher watcher(window.get());
    app.exec();
    return 0;
}
