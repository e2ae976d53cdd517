#include "review/AnnotatedSave.h"

#include "library/media/MediaDialogs.h"
#include "library/media/PictureFile.h"
#include "platform/ErrorReporter.h"
#include "platform/codecs/JpegRowEncoder.h"
#include "review/view/ReviewScene.h"

#include <QDir>

namespace AnnotatedSave {

namespace {

// A JPEG is encoded row by row while the pool is still drawing the objects onto the rows below,
// so the drawing hides behind the encoding, and the encoder's own threads turn the rows into the
// JPEG's colours ahead of it; other formats take the whole drawn picture.
bool write(ReviewScene& scene, const QString& path, int jpegQuality, QString& why) {
    if (!PictureFile::isJpegName(path))
        return PictureFile::save(scene.renderWithObjects(), path, jpegQuality, &why);
    const std::unique_ptr<AnnotatedRows> rows = scene.annotatedRows();
    JpegRowEncoder encoder;
    encoder.setRowsFromSeveralThreads(true);
    if (encoder.save(
            rows->size(), rows->format(), [&rows](int y) { return rows->row(y); }, path,
            jpegQuality))
        return true;
    why = encoder.errorString();
    return false;
}

} // namespace

bool run(ReviewScene& scene, MediaDialogs& dialogs, const QString& proposed, QWidget* parent) {
    const SavePreview preview{scene.picture().size(), [&scene](QSize box) {
                                  return scene.previewWithObjects(box);
                              }};
    const auto target = dialogs.savePhoto(parent, preview, FirstJpegQuality, proposed,
                                          MediaDialogs::Overwrite::Ask);
    if (!target || target->path.isEmpty())
        return false;
    QString why;
    if (write(scene, target->path, target->jpegQuality, why))
        return true;
    ErrorReporter::report(QStringLiteral("The picture could not be saved as \"%1\".\n%2")
                              .arg(QDir::toNativeSeparators(target->path), why));
    return false;
}

} // namespace AnnotatedSave
