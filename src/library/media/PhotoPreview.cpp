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
    // A missing or unreadable file leaves the earlier preview as it was.
    if (!QFileInfo::exists(path) || !loadPhoto(path))
        return;
    controls_.ImagePanel->show();
    controls_.ImagePanel->raise();
    controls_.ImageStatus->setText(statusText(picture().size()));
}

void PhotoPreview::ImageViewMouseMove() {
    hide();
}

bool PhotoPreview::loadPhoto(const QString& path) {
    const QFileInfo file(path);
    if (path == loadedPath_ && file.lastModified() == loadedModified_ &&
        file.size() == loadedBytes_ && !picture().isNull())
        return true;
    QImage photo = PictureFile::load(path);
    if (photo.isNull())
        return false;
    controls_.ImageView->bitmap() = std::move(photo);
    controls_.ImageView->update();
    loadedPath_ = path;
    loadedModified_ = file.lastModified();
    loadedBytes_ = file.size();
    return true;
}

const QImage& PhotoPreview::picture() const {
    return controls_.ImageView->bitmap();
}
