#include "app/DesktopIdentity.h"
#include "app/EditionProfile.h"
#include "app/ProgramIcon.h"
#include "app/TDataM.h"
#include "app/TSplashWnd.h"
#include "app/TwndMain.h"
#include "platform/AppFolders.h"
#include "platform/GuardedApplication.h"
#include "platform/TerminationSignals.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace {

// The splash stays up for two seconds; only paint and system events are handled meanwhile.
void showSplash(const QString& programFolder) {
    TSplashWnd splash(programFolder, VersionControl);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    splash.show();
    splash.repaint();
    QEventLoop wait;
    QTimer::singleShot(2000, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    splash.close();
    QApplication::restoreOverrideCursor();
}

} // namespace

// No command line is read, and the exit code is 0 whatever happens.
int main(int argc, char** argv) {
    try {
        GuardedApplication app(argc, argv);
        // Before the first window, the splash: the window class is taken once, with it.
        DesktopIdentity::program().apply();
        const QString folder = AppFolders::programFolder();
        ReadProfileBesideProgram(folder);
        showSplash(folder);
        QApplication::setApplicationName(QStringLiteral("Tavorin"));
        QApplication::setWindowIcon(QIcon(programIcon(64)));
        TDataM skins;
        DataM = &skins;
        // Made before the window and so gone only after it: a second signal while the window
        // closes and saves cannot end the process before the saves are done.
        TerminationSignals termination;
        auto window = std::make_unique<TwndMain>();
        QObject::connect(&termination, &TerminationSignals::requested, window.get(),
                         &QWidget::close);
        window->show();
        app.exec();
    } catch (...) {
    }
    return 0;
}
