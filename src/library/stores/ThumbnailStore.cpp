#include "library/stores/ThumbnailStore.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

class Database {
public:
    Database() = default;
    ~Database() { close(); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const QString& path, int flags) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                       flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (db_)
            sqlite3_extended_result_codes(db_, 1);
        return rc == SQLITE_OK;
    }
    // True when the connection was closed cleanly, every statement finished.
    bool close() {
        const int rc = sqlite3_close(db_);
        db_ = nullptr;
        return rc == SQLITE_OK;
    }
    bool exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(const Database& db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return rc_ == SQLITE_OK && stmt_; }
    // The primary result code of preparing, or of the last step.
    int result() const { return rc_ & 0xff; }
    int step() { return rc_ = sqlite3_step(stmt_); }
    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

using Status = ThumbnailStore::Status;

// What SQLite keeps beside a database: a rollback journal, or a write-ahead log and its index.
const QLatin1String sideFiles[] = {QLatin1String("-journal"), QLatin1String("-wal"),
                                   QLatin1String("-shm")};

// Reads a single-integer pragma; nullopt with why set when the file gives no answer.
std::optional<sqlite3_int64> pragmaValue(const Database& db, const char* sql, Status& why) {
    Statement s(db, sql);
    if (s.prepared() && s.step() == SQLITE_ROW)
        return sqlite3_column_int64(s.handle(), 0);
    // "file is not a database" is the answer for anything that is not SQLite at all.
    why = s.result() == SQLITE_NOTADB ? Status::NotAStore : Status::Damaged;
    return std::nullopt;
}

std::optional<QString> textColumn(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    const int bytes = sqlite3_column_bytes(s, column);
    if (!text && bytes != 0)
        return std::nullopt;
    return QString::fromUtf8(text, bytes);
}

std::optional<QByteArray> blobColumn(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL:
        return QByteArray();
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(s, column);
        const int bytes = sqlite3_column_bytes(s, column);
        if (!data)
            return bytes == 0 ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        return QByteArray(static_cast<const char*>(data), bytes);
    }
    default:
        return std::nullopt;
    }
}

// Makes the written bytes of a file or folder durable before the rename is relied on.
bool flushToDisk(const QString& path, bool folder) {
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return folder; // some file systems cannot open a folder; the file itself was flushed
    const bool ok = ::fsync(fd) == 0 || folder;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(path);
    Q_UNUSED(folder);
    return true;
#endif
}

void removeSavingLeftovers(const QString& saving) {
    QFile::remove(saving);
    QFile::remove(saving + QStringLiteral("-journal"));
}

bool bindEntry(sqlite3_stmt* s, sqlite3_int64 position, const ThumbnailEntry& e,
               const QByteArray& fileName, const QByteArray& infoText) {
    sqlite3_bind_int64(s, 1, position);
    // Never a null pointer for text: an empty name is stored as '' (NOT NULL holds).
    sqlite3_bind_text(s, 2, fileName.isNull() ? "" : fileName.constData(), int(fileName.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(s, 3, infoText.isNull() ? "" : infoText.constData(), int(infoText.size()),
                      SQLITE_STATIC);
    if (e.thumbnail.isEmpty())
        return sqlite3_bind_null(s, 4) == SQLITE_OK;
    return sqlite3_bind_blob(s, 4, e.thumbnail.constData(), int(e.thumbnail.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

// Inserts the entries from position on, in order.
bool insertEntries(const Database& db, sqlite3_int64 position,
                   const QList<ThumbnailEntry>& entries) {
    Statement insert(db, "INSERT INTO entries VALUES(?1, ?2, ?3, ?4)");
    if (!insert.prepared())
        return false;
    sqlite3_stmt* s = insert.handle();
    for (const ThumbnailEntry& e : entries) {
        const QByteArray fileName = e.fileName.toUtf8();
        const QByteArray infoText = e.infoText.toUtf8();
        if (!bindEntry(s, position++, e, fileName, infoText) || insert.step() != SQLITE_DONE)
            return false;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    return true;
}

std::optional<sqlite3_int64> singleInteger(const Database& db, const char* sql) {
    Statement s(db, sql);
    if (s.prepared() && s.step() == SQLITE_ROW &&
        sqlite3_column_type(s.handle(), 0) == SQLITE_INTEGER)
        return sqlite3_column_int64(s.handle(), 0);
    return std::nullopt;
}

// Opens the store for one change and begins its transaction, once it is known to be a thumbnail
// store of this version.
bool beginChange(Database& db, const QString& path) {
    if (!QFileInfo(path).isFile() || !db.open(path, SQLITE_OPEN_READWRITE))
        return false;
    sqlite3_busy_timeout(db.handle(), 2000);
    if (!db.exec("BEGIN IMMEDIATE"))
        return false;
    const auto appId = singleInteger(db, "PRAGMA application_id");
    const auto version = singleInteger(db, "PRAGMA user_version");
    if (appId == ThumbnailStore::applicationId && version == ThumbnailStore::schemaVersion)
        return true;
    db.exec("ROLLBACK");
    return false;
}

bool sameNames(sqlite3_stmt* s, const ThumbnailEntry& e) {
    return textColumn(s, 1) == e.fileName && textColumn(s, 2) == e.infoText;
}

bool commitChange(Database& db) {
    if (db.exec("COMMIT"))
        return true;
    db.exec("ROLLBACK");
    return false;
}

bool writeDatabase(const QString& saving, const QList<ThumbnailEntry>& entries) {
    Database db;
    if (!db.open(saving, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return false;
    // No journal: this file only becomes the store by the rename after it is complete. Pages
    // of 8 KB hold a typical thumbnail on its row's own page, without an overflow chain.
    const QByteArray setup =
        QByteArrayLiteral("PRAGMA journal_mode=OFF;"
                          "PRAGMA synchronous=OFF;"
                          "PRAGMA page_size=8192;"
                          "BEGIN;"
                          "PRAGMA application_id=") +
        QByteArray::number(ThumbnailStore::applicationId) +
        ";PRAGMA user_version=" + QByteArray::number(ThumbnailStore::schemaVersion) +
        ";CREATE TABLE entries(position INTEGER PRIMARY KEY,"
        " file_name TEXT NOT NULL, info_text TEXT NOT NULL, thumbnail BLOB);";
    if (!db.exec(setup.constData()) || !insertEntries(db, 0, entries))
        return false;
    return db.exec("COMMIT") && db.close();
}

} // namespace

ThumbnailStore::Reading ThumbnailStore::read(const QString& path) {
    Reading reading;
    if (!QFileInfo::exists(path))
        return reading;

    // Read-write when the file allows it, so that SQLite can roll back a change that a crash
    // interrupted (its journal beside the store) instead of failing on it.
    Database db;
    if (!db.open(path, SQLITE_OPEN_READWRITE) && !db.open(path, SQLITE_OPEN_READONLY)) {
        reading.status = Status::Damaged;
        return reading;
    }
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, maxValueBytes);

    Status why = Status::Damaged;
    const auto appId = pragmaValue(db, "PRAGMA application_id", why);
    if (!appId) {
        reading.status = why;
        return reading;
    }
    if (*appId != applicationId) {
        reading.status = Status::NotAStore;
        return reading;
    }
    const auto version = pragmaValue(db, "PRAGMA user_version", why);
    if (!version) {
        reading.status = why;
        return reading;
    }
    if (*version > schemaVersion) {
        reading.status = Status::Newer;
        return reading;
    }
    if (*version < 1) {
        reading.status = Status::NotAStore;
        return reading;
    }

    reading.status = Status::Damaged;
    Statement select(db, "SELECT file_name, info_text, thumbnail FROM entries ORDER BY position");
    if (!select.prepared())
        return reading;
    QList<ThumbnailEntry> entries;
    sqlite3_stmt* s = select.handle();
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        auto fileName = textColumn(s, 0);
        auto infoText = textColumn(s, 1);
        auto thumbnail = blobColumn(s, 2);
        if (!fileName || !infoText || !thumbnail)
            return reading;
        entries.append(
            ThumbnailEntry{std::move(*thumbnail), std::move(*fileName), std::move(*infoText)});
    }
    if (rc != SQLITE_DONE)
        return reading;
    reading.status = Status::Loaded;
    reading.entries = std::move(entries);
    return reading;
}

bool ThumbnailStore::write(const QString& path, const QList<ThumbnailEntry>& entries) {
    const QString saving = savingName(path);
    removeSavingLeftovers(saving);
    if (!writeDatabase(saving, entries) || !flushToDisk(saving, false)) {
        removeSavingLeftovers(saving);
        return false;
    }
    // Another writer's leftovers belong to the file being replaced: beside the new one SQLite
    // would replay them into it and find it damaged.
    for (const QLatin1String side : sideFiles)
        QFile::remove(path + side);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(saving).toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error) {
        removeSavingLeftovers(saving);
        return false;
    }
    flushToDisk(QFileInfo(path).absolutePath(), true);
    return true;
}

bool ThumbnailStore::appendEntries(const QString& path, const ThumbnailEntry* after,
                                   const QList<ThumbnailEntry>& entries) {
    Database db;
    if (!beginChange(db, path))
        return false;
    sqlite3_int64 next = 0;
    bool matches = false;
    {
        Statement last(db, "SELECT position, file_name, info_text FROM entries"
                           " ORDER BY position DESC LIMIT 1");
        const int rc = last.prepared() ? last.step() : SQLITE_ERROR;
        if (rc == SQLITE_ROW) {
            matches = after && sameNames(last.handle(), *after);
            next = sqlite3_column_int64(last.handle(), 0) + 1;
        } else {
            matches = rc == SQLITE_DONE && !after;
        }
    }
    // Positions only order the entries: the next one goes after the last, gaps or not.
    if (!matches || !insertEntries(db, next, entries)) {
        db.exec("ROLLBACK");
        return false;
    }
    return commitChange(db);
}

bool ThumbnailStore::removeEntries(const QString& path, int first,
                                   const QList<ThumbnailEntry>& removed) {
    if (first < 0 || removed.isEmpty())
        return false;
    Database db;
    if (!beginChange(db, path))
        return false;
    sqlite3_int64 from = 0, to = -1;
    bool matches = true;
    {
        Statement rows(db, "SELECT position, file_name, info_text FROM entries"
                           " ORDER BY position LIMIT ?2 OFFSET ?1");
        matches = rows.prepared();
        if (matches) {
            sqlite3_bind_int(rows.handle(), 1, first);
            sqlite3_bind_int(rows.handle(), 2, int(removed.size()));
        }
        for (qsizetype i = 0; matches && i < removed.size(); ++i) {
            matches = rows.step() == SQLITE_ROW && sameNames(rows.handle(), removed[i]);
            if (matches) {
                to = sqlite3_column_int64(rows.handle(), 0);
                if (i == 0)
                    from = to;
            }
        }
    }
    if (matches) {
        Statement remove(db, "DELETE FROM entries WHERE position BETWEEN ?1 AND ?2");
        matches = remove.prepared() && sqlite3_bind_int64(remove.handle(), 1, from) == SQLITE_OK &&
                  sqlite3_bind_int64(remove.handle(), 2, to) == SQLITE_OK &&
                  remove.step() == SQLITE_DONE && sqlite3_changes(db.handle()) == removed.size();
    }
    if (!matches) {
        db.exec("ROLLBACK");
        return false;
    }
    return commitChange(db);
}

bool ThumbnailStore::setAsideSideFiles(const QString& path) {
    bool moved = false;
    for (const QLatin1String side : sideFiles) {
        const QString file = path + side;
        if (!QFileInfo::exists(file))
            continue;
        for (int n = 0; n < 100; ++n) {
            const QString candidate = file + QStringLiteral(".stray") +
                                      (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
            if (QFileInfo::exists(candidate))
                continue;
            moved = QFile::rename(file, candidate) || moved;
            break;
        }
    }
    return moved;
}

QString ThumbnailStore::setAside(const QString& path, Status why) {
    const QString base =
        path + (why == Status::Newer ? QStringLiteral(".newer") : QStringLiteral(".damaged"));
    for (int n = 0; n < 100; ++n) {
        const QString candidate = n == 0 ? base : base + QLatin1Char('.') + QString::number(n);
        const QFileInfo info(candidate);
        if (info.exists() || info.isSymLink())
            continue;
        // QFile::rename never replaces an existing file.
        if (!QFile::rename(path, candidate))
            return {};
        // A journal left by another writer goes along: beside a new store SQLite would replay it
        // into that store, and beside the old one it may be what makes it readable again.
        for (const QLatin1String side : sideFiles)
            if (QFileInfo::exists(path + side))
                QFile::rename(path + side, candidate + side);
        return candidate;
    }
    return {};
}
