#include "library/stores/ThumbnailStore.h"
#include "support/FuzzFile.h"

#include <QTemporaryDir>
#include <cstdint>

// Any bytes as a store file: reading gives a list or a reason, never a crash, and a list that
// was read writes back and reads again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mv.db"));
    if (!writeFuzzFile(path, data, size))
        return 0;
    const ThumbnailStore::Reading reading = ThumbnailStore::read(path);
    if (reading.status != ThumbnailStore::Status::Loaded) {
        if (!reading.entries.isEmpty())
            __builtin_trap();
        return 0;
    }
    const QString again = dir.filePath(QStringLiteral("mv2.db"));
    if (!ThumbnailStore::write(again, reading.entries))
        __builtin_trap();
    const ThumbnailStore::Reading back = ThumbnailStore::read(again);
    if (back.status != ThumbnailStore::Status::Loaded || back.entries != reading.entries)
        __builtin_trap();
    return 0;
}
