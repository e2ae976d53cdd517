#include "library/media/FileDialogs.h"

#include "library/media/ImportFilters.h"
#include "library/media/PhotoSaveDialog.h"

#include <QFileDialog>

QString FileDialogs::importFile(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenImageDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(ImportFilters::nameFilters());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString FileDialogs::chooseFolder(QWidget* parent, const QString& current) {
    return QFileDialog::getExistingDirectory(parent, QString(), current);
}

std::optional<MediaDialogs::PhotoTarget> FileDialogs::savePhoto(QWidget* parent,
                                                                const QImage& picture,
                                                                int jpegQuality,
                                                                Overwrite overwrite) {
    PhotoSaveDialog dialog(picture, jpegQuality, parent);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::Replace);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PhotoTarget{dialog.selectedFiles().constFirst(), dialog.jpegQuality()};
}

QString FileDialogs::saveVideo(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QStringLiteral("AVI File (*.avi)"));
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
