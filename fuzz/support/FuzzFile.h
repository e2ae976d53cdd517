#pragma once

#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

// Writes a fuzz input whole as the file at path, replacing what was there; false when the file
// cannot be written, and the input is then skipped.
inline bool writeFuzzFile(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}
