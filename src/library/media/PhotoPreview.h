#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

class BitmapView;
class QLabel;
class QWidget;
class ThumbnailList;

// The large preview of a photo over the live view. Hovering over the photo list selects the
// entry under the pointer and shows its photo with its size in the status bar, or an empty
// preview when its file cannot be read; moving onto the preview or out of the list hides it. The
// photo last loaded stays in the preview's view after hiding, for the commands that work on "the
// photo on show" (Save As, Copy, the review window).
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
    // The pointer left the photo list.
    void MView1MouseLeave();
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
    // Which file, as it was then, the view holds or failed to read, so that hovering over the
    // same entry does not decode it again.
    struct FileStamp {
        QString path;
        QDateTime modified;
        qint64 bytes = -1;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);

    Controls controls_;
    FileStamp loaded_;
    FileStamp unreadable_;
};
