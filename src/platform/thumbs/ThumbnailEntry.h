#pragma once

#include <QByteArray>
#include <QString>

// One entry of a thumbnail list: the thumbnail as encoded JPEG bytes (empty when the picture
// could not be read), the full path of the file it stands for and the text shown under it.
struct ThumbnailEntry {
    QByteArray thumbnail;
    QString fileName;
    QString infoText;

    friend bool operator==(const ThumbnailEntry&, const ThumbnailEntry&) = default;
};
