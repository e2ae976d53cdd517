#include "platform/thumbs/ThumbnailToolTip.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace ThumbnailToolTip {

QString of(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    QStringList lines{file.fileName()};
    // The same form in every language, so that the time of a photo reads alike everywhere.
    if (file.exists())
        lines << file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    lines << QDir::toNativeSeparators(file.path());
    return lines.join(u'\n');
}

} // namespace ThumbnailToolTip
