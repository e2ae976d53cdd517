#include "platform/SafeSaveFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The rename is made durable with the folder that holds it.
void syncFolder(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

} // namespace

SafeSaveFile::SafeSaveFile(const QString& path)
    : file_(path) {
    // Never straight into the final name, whatever the folder allows.
    file_.setDirectWriteFallback(false);
}

SafeSaveFile::~SafeSaveFile() {
    if (file_.isOpen())
        file_.cancelWriting();
}

bool SafeSaveFile::fail(const QString& why) {
    failed_ = true;
    if (error_.isEmpty())
        error_ =
            why.isEmpty() ? QStringLiteral("Unable to write to %1").arg(file_.fileName()) : why;
    if (file_.isOpen())
        file_.cancelWriting();
    return false;
}

bool SafeSaveFile::open() {
    failed_ = false;
    error_.clear();
    return file_.open(QIODevice::WriteOnly) || fail(file_.errorString());
}

bool SafeSaveFile::write(const char* data, qint64 size) {
    if (failed_ || !file_.isOpen())
        return false;
    return file_.write(data, size) == size || fail(file_.errorString());
}

void SafeSaveFile::cancel() {
    fail(QStringLiteral("Cancelled"));
}

bool SafeSaveFile::commit() {
    if (failed_ || !file_.isOpen())
        return fail({});
    // What the buffer still holds must reach the file, and every write before it must have:
    // the commit alone would report a failed last flush as success.
    if (!file_.flush() || file_.error() != QFileDevice::NoError)
        return fail(file_.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file_.handle()) != 0)
        return fail(QStringLiteral("Unable to write %1 to disk").arg(file_.fileName()));
#endif
    if (!file_.commit())
        return fail(file_.errorString());
    syncFolder(file_.fileName());
    return true;
}

bool SafeSaveFile::save(const QString& path, const QByteArray& bytes, QString* error) {
    SafeSaveFile file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
