#include "i18n/Langchoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

// Any bytes as a language file: the table always holds its 100 entries, and a load that reports
// success has at least one text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static const bool made = QDir(dir.path()).mkpath(QStringLiteral("Language"));
    if (!made)
        return 0;
    {
        QFile f(dir.filePath(QStringLiteral("Language/Fuzz.ini")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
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
