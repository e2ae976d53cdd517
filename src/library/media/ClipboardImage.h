#pragma once

class QImage;
class QMimeData;
class QByteArray;

// A picture as clipboard data: a device-independent bitmap as "image/bmp" (a whole BMP file,
// which is what programs reading that type expect) together with Qt's own image flavour, from
// which Qt serves PNG and the other image types and, on Windows, CF_DIB.
namespace ClipboardImage {

inline constexpr const char* bmpMimeType = "image/bmp";

// A new QMimeData for QClipboard::setMimeData, which takes it over.
QMimeData* mimeData(const QImage& picture);

// The picture as a 24-bit (32-bit with alpha) BMP file with a 40-byte info header.
QByteArray bmpBytes(const QImage& picture);

// Puts the picture on the system clipboard.
void copy(const QImage& picture);

} // namespace ClipboardImage
