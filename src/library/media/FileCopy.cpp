#include "library/media/FileCopy.h"

#include "platform/SafeSaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace FileCopy {

bool replace(const QString& source, const QString& target) {
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    SafeSaveFile out(target);
    if (!out.open())
        return false;
    constexpr qint64 chunk = qint64(4) << 20;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), chunk);
        if (got < 0) {
            out.cancel();
            return false;
        }
        if (got == 0)
            break;
        if (!out.write(buffer.constData(), got))
            return false;
    }
    return out.commit();
}

} // namespace FileCopy
