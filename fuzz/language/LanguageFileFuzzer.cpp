#include "i18n/Langchoice.h"
#include "support/FuzzFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>

// Any bytes as a language file: the table always holds its 100 entries, and a load that reports
// success has at least one text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static const bool made = QDir(dir.path()).mkpath(QStringLiteral("Language"));
    if (!made)
        return 0;
    if (!writeFuzzFile(dir.filePath(QStringLiteral("Language/Fuzz.ini")), data, size))
        return 0;
    const int loaded = LoadLngFile(dir.path() + QLatin1Char('/'), QStringLiteral("Fuzz"));
    if (LngTable.size() != LanguageKeyCount)
        __builtin_trap();
    bool anyText = false;
    for (int key = 1; key <= LanguageKeyCount; ++key)
        anyText = anyText || !LngEntry(key).isEmpty();
    if ((loaded != 0) != anyText)
        __builtin_trap();
    return 0;
}
