#include "library/media/PhotoPreview.h"

#include "library/media/PictureFile.h"
#include "platform/BitmapView.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QFileInfo>
#include <QLabel>

PhotoPreview::PhotoPreview(Controls controls)
    : controls_(controls) {}

QString PhotoPreview::statusText(QSize size) {
    return QStringLiteral(" Image : %1*%2 ").arg(size.width()).arg(size.height());
}

PhotoPreview::FileStamp PhotoPreview::stampOf(const QString& path) {
    const QFileInfo file(path);
    return {path, file.lastModified(), file.exists() ? file.size() : -1};
}

void PhotoPreview::hide() {
    controls_.ImagePanel->hide();
    controls_.ImageStatus->setText(QString());
}

void PhotoPreview::MView1MouseMove(int index) {
    if (index < 0) {
        hide();
        return;
    }
    controls_.MView1->setSelectedItem(index);
    const QString path = controls_.MView1->imageFileName(index);
    if (loadPhoto(path)) {
        controls_.ImageStatus->setText(statusText(picture().size()));
    } else {
        // Nothing rather than the photo of another entry under this one's selection.
        controls_.ImageView->clearBitmap();
        loaded_ = {};
        controls_.ImageStatus->setText(QString());
    }
    controls_.ImagePanel->show();
}

void PhotoPreview::MView1MouseLeave() {
    hide();
}

void PhotoPreview::ImageViewMouseMove() {
    hide();
}

bool PhotoPreview::loadPhoto(const QString& path) {
    const FileStamp stamp = stampOf(path);
    if (stamp == loaded_ && !picture().isNull())
        return true;
    if (stamp == unreadable_ || stamp.bytes < 0)
        return false;
    QImage photo = PictureFile::load(path);
    if (photo.isNull()) {
        unreadable_ = stamp;
        return false;
    }
    controls_.ImageView->bitmap() = std::move(photo);
    controls_.ImageView->update();
    loaded_ = stamp;
    return true;
}

const QImage& PhotoPreview::picture() const {
    return controls_.ImageView->bitmap();
}
