// Start-up to the main window after the splash: the time from the splash closing to the main
// window on screen (shown, exposed and painted once), in a fresh process each time, against a
// minimal Qt main window (menu bar, tool bar, a central picture, status bar) started the same
// way in the same run. Each child process starts the application, shows and closes the splash,
// then builds its window; the parent runs the two kinds in turn and compares the medians.
//
// Goal: the main window at most 0.15 s after the splash. Run by hand on a quiet machine;
// QT_QPA_PLATFORM picks the screen (offscreen by default).

#include "app/EditionProfile.h"
#include "app/ProgramIcon.h"
#include "app/TDataM.h"
#include "app/TSplashWnd.h"
#include "app/TwndMain.h"
#include "platform/AppFolders.h"
#include "platform/GuardedApplication.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int runs = 9;
constexpr double goalSeconds = 0.15;

// Notes the first paint event that reaches a window.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Serves events until the window is on screen and painted.
void waitUntilShown(QWidget& window) {
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    QElapsedTimer limit;
    limit.start();
    while (!(paint.painted && window.windowHandle() && window.windowHandle()->isExposed()) &&
           limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.removeEventFilter(&paint);
}

std::unique_ptr<QMainWindow> minimalWindow() {
    auto window = std::make_unique<QMainWindow>();
    for (const char* title : {"&File", "&Capture", "&Options", "&Help"}) {
        QMenu* menu = window->menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 6; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i));
    }
    QToolBar* tools = window->addToolBar(QStringLiteral("Tools"));
    for (int i = 0; i < 6; ++i)
        tools->addAction(QIcon(programIcon(32)), QStringLiteral("Tool %1").arg(i));
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    auto* view = new QLabel;
    view->setPixmap(QPixmap::fromImage(picture));
    window->setCentralWidget(view);
    window->statusBar()->showMessage(QStringLiteral("Ready"));
    return window;
}

// One start in this process: prints the seconds from the splash to the window.
int child(int argc, char** argv, bool program) {
    GuardedApplication app(argc, argv);
    const QString folder = QStringLiteral(TAVORIN_STAGE_DIR);
    AppFolders::overrideProgramFolder(folder);
    ReadProfileBesideProgram(folder);
    {
        TSplashWnd splash(folder, VersionControl);
        splash.show();
        splash.repaint();
        QCoreApplication::processEvents();
        splash.close();
    }
    QElapsedTimer clock;
    clock.start();
    if (program) {
        QApplication::setApplicationName(QStringLiteral("Tavorin"));
        QApplication::setWindowIcon(QIcon(programIcon(64)));
        TDataM skins;
        DataM = &skins;
        TwndMain window;
        waitUntilShown(window);
        std::printf("%.6f\n", clock.nsecsElapsed() / 1e9);
        std::fflush(stdout);
        DataM = nullptr;
        // Leave without the window's shutdown: only the start is measured.
        std::_Exit(0);
    }
    auto window = minimalWindow();
    waitUntilShown(*window);
    std::printf("%.6f\n", clock.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    std::_Exit(0);
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double spread(const std::vector<double>& values) {
    if (values.empty())
        return 0;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *high - *low;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && (qstrcmp(argv[1], "--program") == 0 || qstrcmp(argv[1], "--minimal") == 0))
        return child(argc, argv, qstrcmp(argv[1], "--program") == 0);

    QCoreApplication app(argc, argv);
    QTemporaryDir home; // a first run: no settings, no stores
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    std::vector<double> ours, minimal;
    for (int run = 0; run < runs; ++run) {
        for (const bool program : {true, false}) {
            QProcess start;
            start.setProcessEnvironment(environment);
            start.setProcessChannelMode(QProcess::SeparateChannels);
            start.start(QCoreApplication::applicationFilePath(),
                        {program ? QStringLiteral("--program") : QStringLiteral("--minimal")});
            start.waitForFinished(60000);
            bool ok = false;
            const double seconds = start.readAllStandardOutput().trimmed().toDouble(&ok);
            if (ok)
                (program ? ours : minimal).push_back(seconds);
        }
    }
    const double program = median(ours), bare = median(minimal);
    std::printf(
        "Start-up to the main window after the splash, %d fresh processes each (medians):\n", runs);
    std::printf("  minimal Qt main window   %.3f s (spread %.3f s)\n", bare, spread(minimal));
    const bool met = !ours.empty() && program <= goalSeconds;
    std::printf("  Tavorin's main window    %.3f s (spread %.3f s) = %.2fx the minimal window"
                "   goal <= %.2f s: %s\n",
                program, spread(ours), bare > 0 ? program / bare : 0.0, goalSeconds,
                met ? "met" : "MISSED");
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
