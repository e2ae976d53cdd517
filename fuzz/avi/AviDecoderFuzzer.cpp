#include "player/media/FramePool.h"
#include "player/media/FrameScaler.h"
#include "player/media/MediaError.h"
#include "player/media/VideoDecoder.h"
#include "support/FuzzFile.h"

#include <QTemporaryDir>
#include <cstdarg>
#include <cstdint>
#include <limits>

extern "C" {
#include <libavutil/log.h>
}

// FFmpeg's complaints about the damage are expected, and would slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    av_log_set_callback([](void*, int, const char*, va_list) {});
    return 0;
}

// Any bytes as a video file, read the way the player reads it: opened, its frame index completed
// from its chunks, the first frames decoded in turn, then seeks to the end, the middle and back.
// A reason or frames, never a crash; times in order; a frame given is the one asked for or a
// later one; a frame read from the page cache alone is the frame the full decode gives, and one
// read straight into a copy at a smaller size is that frame scaled.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.avi"));
    if (!writeFuzzFile(path, data, size))
        return 0;
    try {
        VideoDecoder decoder(path);
        const FrameTiming& timing = decoder.timing();
        const int count = timing.frameCount();
        if (count <= 0 || decoder.size().isEmpty())
            __builtin_trap();
        // The times the window and the playback clock take from it.
        const qint64 length = timing.lengthMs();
        const int last = timing.frameAt(length);
        if (length < 0 || length > std::numeric_limits<int>::max() || last < 0 || last >= count ||
            timing.startOf(last) > length ||
            timing.startMicros(count - 1) < timing.startMicros(count / 2))
            __builtin_trap();
        FramePool pool;
        FrameScaler scaler;
        scaler.setSizes(decoder.size(), (decoder.size() * 2 / 3).expandedTo(QSize(1, 1)));
        for (const int frame : {0, 1, 2, count - 1, count / 2, 0}) {
            if (frame >= count)
                continue;
            QImage cached = pool.take(decoder.size());
            const int fromCache = decoder.decodeCached(frame, cached, nullptr);
            QImage picture = pool.take(decoder.size());
            const int given = decoder.decode(frame, picture);
            if (given >= 0 && (given < frame || picture.format() != QImage::Format_RGB32))
                __builtin_trap();
            if (fromCache >= 0 && (fromCache != given || cached != picture))
                __builtin_trap();
            QImage drawn;
            const std::optional<int> fromRows =
                decoder.decodeScaled(frame, drawn, scaler, nullptr, DibFrameReader::Source::File);
            if (given >= 0 && fromRows && *fromRows >= 0) {
                QImage expected(scaler.to(), QImage::Format_RGB32);
                scaler.scaleRows(PixelRows::reading(picture), PixelRows::of(expected), 0,
                                 picture.height());
                if (*fromRows != given || drawn != expected)
                    __builtin_trap();
            }
            pool.give(cached);
            pool.give(picture);
        }
    } catch (const MediaError&) {
    }
    return 0;
}
