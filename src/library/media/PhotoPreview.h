#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

class BitmapView;
class QLabel;
class QWidget;
class ThumbnailList;

// The large preview of a photo over the live view. Hovering over the photo list selects the
// entry under the pointer and shows its photo with its size in the status bar; moving onto the
// preview hides it. The photo last loaded stays in the preview's view after hiding, for the
// commands that work on "the photo on show" (Save As, Copy, the review window).
class PhotoPreview {
public:
    struct Controls {
        ThumbnailList* MView1; // the photo list
        QWidget* ImagePanel;   // the hidden panel over the live view
        BitmapView* ImageView; // the view inside it
        QLabel* ImageStatus;   // the status bar panel for the preview's size
    };

    explicit PhotoPreview(Controls controls);

    // The pointer moved over the photo list; index is the entry under it, or -1.
    void MView1MouseMove(int index);
    // The pointer moved over the shown preview.
    void ImageViewMouseMove();

    // Loads the photo file into the preview's view (not showing the panel). False, and the view
    // unchanged, when the file cannot be read.
    bool loadPhoto(const QString& path);
    // The picture the preview's view holds.
    const QImage& picture() const;

    // " Image : <width>*<height> ".
    static QString statusText(QSize size);

private:
    void hide();

    Controls controls_;
    // Which file the view holds, so hovering over the same entry does not decode it again.
    QString loadedPath_;
    QDateTime loadedModified_;
    qint64 loadedBytes_ = -1;
};
