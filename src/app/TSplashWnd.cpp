#include "app/TSplashWnd.h"

#include "app/EditionProfile.h"
#include "app/SplashArt.h"
#include "platform/ErrorReporter.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int Margin = 2;
}

TSplashWnd::TSplashWnd(const QString& programFolder, const EditionProfile& profile)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashWnd"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(builtInSplashPicture());
    ErrorReporter::guard([&] { FormCreate(programFolder, profile); });

    const QSize picture = Image1->pixmap().size();
    Image1->setGeometry(Margin, Margin, picture.width(), picture.height());
    setFixedSize(picture.width() + 2 * Margin, picture.height() + 2 * Margin);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

// "Splash.bmp" replaces the built-in picture; the profile's picture, named relative to the
// program folder, replaces both. A file that exists but cannot be read stops the choice there.
// Only regular files count: a pipe or a device of that name would block the start for ever.
void TSplashWnd::FormCreate(const QString& programFolder, const EditionProfile& profile) {
    const QString splash = programFolder + QStringLiteral("Splash.bmp");
    if (QFileInfo(splash).isFile())
        loadPicture(splash);
    if (!profile.SplashPicture.isEmpty()) {
        const QString own = programFolder + profile.SplashPicture;
        if (QFileInfo(own).isFile())
            loadPicture(own);
    }
}

void TSplashWnd::loadPicture(const QString& file) {
    // Opened without blocking and read only when it is still a regular file once open.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return;
    }
    QFile opened;
    if (fd >= 0)
        opened.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    QImageReader reader(&opened);
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(file, reader.errorString()).toStdString());
    Image1->setPixmap(QPixmap::fromImage(image));
}
