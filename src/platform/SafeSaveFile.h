#pragma once

#include <QSaveFile>
#include <QString>

// Writes a file so that it is either complete under its name or not there at all: the bytes go
// to a temporary file beside it, which commit() flushes, checks, syncs to disk and only then
// renames over the name. A short write anywhere (a full disk, a file size limit, an I/O error),
// also one that only the final flush meets, fails the commit: nothing new is left under the
// name, a previous file there stays as it was, and errorString() tells why.
//
// Every writer of the program's files goes through it.
class SafeSaveFile {
public:
    explicit SafeSaveFile(const QString& path);
    ~SafeSaveFile();
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    bool open();
    // Where the bytes go, for writers that take a device (QImageWriter); valid after open().
    QIODevice* device() { return &file_; }
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Gives up: nothing is left behind.
    void cancel();
    bool commit();

    QString errorString() const { return error_; }

    // The whole file in one call.
    static bool save(const QString& path, const QByteArray& bytes, QString* error = nullptr);

private:
    bool fail(const QString& why);

    QSaveFile file_;
    QString error_;
    bool failed_ = false;
};
