#pragma once

class MediaDialogs;
class QString;
class QWidget;
class ReviewScene;

// Save in the review window: the user names a file in the photo save dialog, which opens on
// proposed (a folder and name; empty for none) and asks before an existing file is replaced,
// and the picture with every object drawn on it is written there at its full size, in the
// format the name's extension gives, JPEG at the quality the dialog shows. A failure is shown in
// the standard error box, naming the file; the file named is then as it was before.
namespace AnnotatedSave {

// The JPEG quality the dialog offers first.
inline constexpr int FirstJpegQuality = 80;

// True when a file was written; false when the user cancelled or writing failed.
bool run(ReviewScene& scene, MediaDialogs& dialogs, const QString& proposed, QWidget* parent);

} // namespace AnnotatedSave
