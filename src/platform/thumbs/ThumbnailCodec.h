#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// How a thumbnail is kept: a small JPEG. Encoding and decoding stay here so the engine behind
// them can change in one place.
namespace ThumbnailCodec {

// A null picture encodes to empty bytes, and empty or unreadable bytes decode to a null picture.
QByteArray encode(const QImage& thumbnail);
QImage decode(const QByteArray& bytes);

// The picture scaled down to fit inside box, aspect kept; a smaller picture stays as it is.
QImage scaledToFit(const QImage& picture, QSize box);

// Reads a picture file straight at thumbnail size (JPEG decodes at a reduced scale); a file that
// cannot be read gives a null picture.
QImage readThumbnail(const QString& path, QSize box);

} // namespace ThumbnailCodec
