#pragma once

#include "platform/thumbs/ThumbnailEntry.h"

#include <QList>
#include <QString>

// A thumbnail store file: an SQLite database holding a list's entries in order, each with its
// JPEG thumbnail, file name and info text.
//
// Layout (schema version 1, PRAGMA user_version = 1, PRAGMA application_id = applicationId):
//   CREATE TABLE entries(position INTEGER PRIMARY KEY, file_name TEXT NOT NULL,
//                        info_text TEXT NOT NULL, thumbnail BLOB)
// rows in list order by position; an entry without a thumbnail has a NULL thumbnail.
//
// Writing builds the whole list in a new file beside the store ("<store>.saving") inside one
// transaction, flushes it to disk and renames it over the store. A crash or kill at any moment
// leaves either the previous store or the new one, never a mix; a leftover ".saving" file is
// removed by the next write and never read. A journal, write-ahead log or its index that another
// SQLite writer left beside the store belongs to the file being replaced and is removed first.
//
// Reading never decodes a thumbnail. It changes the file only to roll back a change that a crash
// interrupted, as SQLite does on opening a store beside its journal.
class ThumbnailStore {
public:
    static constexpr int schemaVersion = 1;
    static constexpr int applicationId = 0x54566d6c; // "TVml"

    enum class Status {
        Loaded,
        Missing,   // no file at the path
        NotAStore, // not an SQLite database, or one that is not a thumbnail store
        Newer,     // a thumbnail store of a later schema version
        Damaged,   // a thumbnail store that cannot be read whole
    };

    struct Reading {
        Status status = Status::Missing;
        QList<ThumbnailEntry> entries; // empty unless Loaded
    };

    static Reading read(const QString& path);
    // False when the store could not be written; the previous file is then untouched.
    static bool write(const QString& path, const QList<ThumbnailEntry>& entries);

    // One change to a store in place, as one transaction: a crash or kill at any moment leaves
    // the store with or without the whole change (SQLite rolls back an interrupted one when the
    // store is next opened). Each first checks that the store at path is a thumbnail store of
    // this version whose entries where the change goes are the list's; otherwise, or when the
    // change cannot be written, it changes nothing and is false, and the caller writes the whole
    // list instead.
    //
    // Appends after the store's last entry, which must be `after` (none: the store is empty).
    static bool appendEntries(const QString& path, const ThumbnailEntry* after,
                              const QList<ThumbnailEntry>& entries);
    // Removes the entries from position first of the list's order on, which must be `removed`.
    static bool removeEntries(const QString& path, int first, const QList<ThumbnailEntry>& removed);

    // Moves an unreadable store out of the way so that the next write cannot destroy what it
    // holds: to "<path>.damaged" (".newer" for a later schema version), or ".damaged.1" and so
    // on when that name is taken; a "-journal", "-wal" or "-shm" file beside it moves along.
    // Returns the new name, or empty when it stayed where it was.
    static QString setAside(const QString& path, Status why);

    // Moves a "-journal", "-wal" or "-shm" file beside the store out of the way, to
    // "<name>.stray" (".stray.1" and so on when taken). True when one was moved.
    static bool setAsideSideFiles(const QString& path);

    static QString savingName(const QString& path) { return path + QStringLiteral(".saving"); }

    // The longest thumbnail, file name or info text read back; a longer value marks the store
    // as damaged rather than allocating whatever a broken file claims.
    static constexpr int maxValueBytes = 16 * 1024 * 1024;
};
