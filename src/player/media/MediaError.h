#pragma once

#include <QString>
#include <stdexcept>

// A failure of the media layer, carrying the text the user is shown.
class MediaError : public std::runtime_error {
public:
    explicit MediaError(const QString& text);

    // FFmpeg's own text for one of its error codes.
    static QString avText(int code);
};
