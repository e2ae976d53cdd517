#pragma once

#include <QImage>
#include <QString>

// Reading and writing whole pictures for the media commands. JPEG goes through libjpeg-turbo,
// every other format through the Qt image plugins. Writing never leaves a partial file under the
// final name.
namespace PictureFile {

// The picture in the file, turned upright as its orientation tag says; null when unreadable.
QImage load(const QString& path);

// Writes the picture in the format its extension names: ".jpg" (also ".jpeg", ".jpe", ".jif")
// as JPEG at jpegQuality, any other extension a Qt image plugin writes in that format. False for
// an extension no writer knows, a null picture or a failed write; an existing file at path then
// stays as it was, and why (when given) says what went wrong.
bool save(const QImage& picture, const QString& path, int jpegQuality, QString* why = nullptr);

// Whether save() has a writer for the extension of path.
bool hasWriterFor(const QString& path);

bool isJpegName(const QString& path);

} // namespace PictureFile
