#pragma once

#include "library/media/SavePreview.h"

#include <QString>
#include <optional>

class QWidget;

// The dialogs the media commands ask the user through. FileDialogs shows the real ones; a test
// answers them itself.
class MediaDialogs {
public:
    struct PhotoTarget {
        QString path;
        int jpegQuality = 100; // used when path names a JPEG file
    };

    virtual ~MediaDialogs() = default;

    // One picture file to add to the photo list, looked for first in folder; empty when
    // cancelled.
    virtual QString importFile(QWidget* parent, const QString& folder) = 0;
    // A folder, starting at current; empty when cancelled. The result may lack the trailing "/".
    virtual QString chooseFolder(QWidget* parent, const QString& current) = 0;
    // Whether choosing the name of an existing file asks before it is replaced.
    enum class Overwrite { Replace, Ask };

    // Where and how to save the picture that preview shows; jpegQuality is the quality offered
    // first, proposed the folder and name offered first.
    virtual std::optional<PhotoTarget> savePhoto(QWidget* parent, const SavePreview& preview,
                                                 int jpegQuality, const QString& proposed,
                                                 Overwrite overwrite) = 0;
    // Where to save a copy of a video, proposed offered first; empty when cancelled.
    virtual QString saveVideo(QWidget* parent, const QString& proposed) = 0;
};
