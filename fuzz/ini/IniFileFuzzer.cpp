/*
 * Feeds arbitrary bytes to IniFile as a settings file, reads a grid of sections and keys, then
 * writes two values and checks one through a second IniFile on the same path.
 */
#include "platform/IniFile.h"
#include "support/FuzzFile.h"

#include <QTemporaryDir>
#include <cstdint>

// Any bytes as settings.ini: every read gives a value, and a write keeps the file readable.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder serves all inputs; each input overwrites the file of the last.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    if (!writeFuzzFile(path, data, size))
        return 0;
    IniFile ini(path);
    for (const char* section : {"video", "system", "Resource"})
        for (const char* key : {"width", "Angle", "Show_Date", "Language", "1", "100"}) {
            (void)ini.readString(QLatin1String(section), QLatin1String(key), QString());
            (void)ini.readInteger(QLatin1String(section), QLatin1String(key), 7);
        }
    try {
        ini.writeInteger(QStringLiteral("video"), QStringLiteral("width"), 1280);
        ini.writeString(QStringLiteral("system"), QStringLiteral("Language"), QStringLiteral("x"));
    } catch (const IniWriteError&) {
    }
    IniFile again(path);
    // The default of 0 differs from 1280, so a lost key cannot pass for a successful write.
    if (again.readInteger(QStringLiteral("video"), QStringLiteral("width"), 0) != 1280)
        __builtin_trap();
    return 0;
}
