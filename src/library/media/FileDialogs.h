#pragma once

#include "library/media/MediaDialogs.h"

// The media commands' dialogs as the user sees them.
class FileDialogs : public MediaDialogs {
public:
    QString importFile(QWidget* parent, const QString& folder) override;
    QString chooseFolder(QWidget* parent, const QString& current) override;
    std::optional<PhotoTarget> savePhoto(QWidget* parent, const SavePreview& preview,
                                         int jpegQuality, const QString& proposed,
                                         Overwrite overwrite) override;
    QString saveVideo(QWidget* parent, const QString& proposed) override;
};
