#include "i18n/LanguageFile.h"

#include <QDir>
#include <QFileInfo>

namespace LanguageFile {

QString path(const QString& programFolder, const QString& name) {
    const QString folder = programFolder + QStringLiteral("Language/");
    const QString fileName = name + QStringLiteral(".ini");
    const QString exact = folder + fileName;
    if (QFileInfo(exact).isFile())
        return exact;
    // Sorted, so that of several files that differ only in case the same one is always taken.
    const QStringList files =
        QDir(folder).entryList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    for (const QString& file : files)
        if (file.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + file;
    return exact;
}

} // namespace LanguageFile
