/*
 * Runs ReadProfile on arbitrary bytes and traps when the resulting profile breaks a bound the
 * reader enforces.
 */
#include "app/EditionProfile.h"
#include "support/FuzzFile.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

// Any bytes as config.dat: the reader never fails, and the texts stay within their bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    if (!writeFuzzFile(path, data, size))
        return 0;
    EditionProfile profile;
    if (ReadProfile(path, profile) != 1)
        __builtin_trap();
    // A text has at most 1024 bytes, which is 512 UTF-16 units.
    for (const QString& text : {profile.ModelText, profile.WindowCaption, profile.AboutText})
        if (text.size() > 512)
            __builtin_trap();
    // Each size read takes at least its four-byte count, so a 40-byte file cannot yield more than
    // 10.
    if (profile.Resolutions.size() > std::max<qsizetype>(2, qsizetype(size) / 4))
        __builtin_trap();
    // The reader replaces equal pairs, since their difference is a divisor.
    if (profile.CalibBase == profile.CalibTop || profile.CalibSpan == profile.CalibOffset)
        __builtin_trap();
    return 0;
}
