#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace {
QString programFolderOverride;
}

namespace AppFolders {

QString programFolder() {
    if (!programFolderOverride.isEmpty())
        return programFolderOverride;
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

void overrideProgramFolder(const QString& folder) {
    programFolderOverride = folder.isEmpty() ? QString() : withTrailingSeparator(folder);
}

QString locateAppDataFolder() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) {
        QString user = qEnvironmentVariable("HOME");
        if (user.isEmpty()) {
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
                user = QString::fromLocal8Bit(pw->pw_dir);
        }
        if (user.isEmpty())
            return {};
        home = user + QStringLiteral("/.local/share");
    }
    QDir().mkpath(home);
    return withTrailingSeparator(home) + QStringLiteral("Optelia/");
}

void createFolder(const QString& folder) {
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return;
    QDir().mkdir(folder);
}

QString withTrailingSeparator(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace AppFolders
