#include "i18n/Langchoice.h"

#include "i18n/LanguageFile.h"
#include "platform/IniFile.h"

QStringList LngTable;

int LoadLngFile(const QString& programFolder, const QString& name) {
    const IniFile file(LanguageFile::path(programFolder, name));
    LngTable.clear();
    bool anyText = false;
    for (int key = 1; key <= LanguageKeyCount; ++key) {
        LngTable.append(
            file.readString(QStringLiteral("Resource"), QString::number(key), QString()));
        anyText = anyText || !LngTable.last().isEmpty();
    }
    // A file without a single text would blank every menu: it counts as one that cannot load.
    return anyText ? LanguageKeyCount : 0;
}
