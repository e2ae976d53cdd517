// store_save_child PATH COUNT PAUSE_AFTER: writes COUNT entries to the store at PATH and, once
// PAUSE_AFTER rows are inserted, prints "paused" and waits to be killed.
#include "library/stores/ThumbnailStore.h"

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <unistd.h>

namespace {

int inserted = 0;
int pauseAfter = 0;

void onRowChange(void*, int operation, const char*, const char*, sqlite3_int64) {
    if (operation != SQLITE_INSERT || ++inserted != pauseAfter)
        return;
    std::puts("paused");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

int watchConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, onRowChange, nullptr);
    return SQLITE_OK;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    pauseAfter = std::atoi(argv[3]);
    // Every connection opened from here on reports its inserted rows.
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(watchConnection));

    QList<ThumbnailEntry> entries;
    const QByteArray thumbnail(4096, 'x');
    for (int i = 0; i < count; ++i)
        entries.append({thumbnail, QStringLiteral("/new/%1.jpg").arg(i), QString::number(i)});
    ThumbnailStore::write(path, entries);
    return 3; // never reached when pausing
}
