#include "platform/thumbs/ThumbnailCodec.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>

// Any bytes as a store's thumbnail blob, and as the "thumb.bmp" a recording leaves: a picture
// within its box or nothing, never a crash; what decodes encodes again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_thumbnails";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static QTemporaryDir dir;
    const QByteArray bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage blob = ThumbnailCodec::decode(bytes);
    if (!blob.isNull() && ThumbnailCodec::encode(blob).isEmpty())
        __builtin_trap();

    const QString still = dir.filePath(QStringLiteral("thumb.bmp"));
    {
        QFile f(still);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    const QSize box(120, 90);
    const QImage thumbnail = ThumbnailCodec::readThumbnail(still, box);
    if (!thumbnail.isNull() &&
        (thumbnail.width() > box.width() || thumbnail.height() > box.height()))
        __builtin_trap();
    return 0;
}
