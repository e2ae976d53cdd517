/*
 * Carries Qt text into a standard exception and turns FFmpeg's error codes into readable text.
 */
#include "player/media/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

MediaError::MediaError(const QString& text)
    : std::runtime_error(text.toStdString()) {}

QString MediaError::avText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}
