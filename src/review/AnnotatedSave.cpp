#include "review/AnnotatedSave.h"

#include "library/media/MediaDialogs.h"
#include "library/media/PictureFile.h"
#include "platform/ErrorReporter.h"
#include "review/view/ReviewScene.h"

#include <QDir>

namespace AnnotatedSave {

bool run(ReviewScene& scene, MediaDialogs& dialogs, const QString& proposed, QWidget* parent) {
    const QImage picture = scene.renderWithObjects();
    const auto target = dialogs.savePhoto(parent, picture, FirstJpegQuality, proposed,
                                          MediaDialogs::Overwrite::Ask);
    if (!target || target->path.isEmpty())
        return false;
    QString why;
    if (PictureFile::save(picture, target->path, target->jpegQuality, &why))
        return true;
    ErrorReporter::report(QStringLiteral("The picture could not be saved as \"%1\".\n%2")
                              .arg(QDir::toNativeSeparators(target->path), why));
    return false;
}

} // namespace AnnotatedSave
