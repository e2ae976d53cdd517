#include "library/media/FileDialogs.h"

#include "library/media/ImportFilters.h"
#include "library/media/PhotoSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// A save dialog opens in the proposed file's folder with its name in the name field.
void propose(QFileDialog& dialog, const QString& proposed) {
    if (proposed.isEmpty())
        return;
    const QFileInfo file(proposed);
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
}

} // namespace

QString FileDialogs::importFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenImageDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(ImportFilters::nameFilters());
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString FileDialogs::chooseFolder(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ChoiceDirDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Inside the current folder, so that choosing at once keeps it.
    dialog.setDirectory(current);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

std::optional<MediaDialogs::PhotoTarget>
FileDialogs::savePhoto(QWidget* parent, const SavePreview& preview, int jpegQuality,
                       const QString& proposed, Overwrite overwrite) {
    PhotoSaveDialog dialog(preview, jpegQuality, parent);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::Replace);
    propose(dialog, proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PhotoTarget{dialog.selectedFiles().constFirst(), dialog.jpegQuality()};
}

QString FileDialogs::saveVideo(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QStringLiteral("AVI File (*.avi)"));
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    propose(dialog, proposed);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
