#include "MediaRig.h"

#include <QDir>
#include <QFile>
#include <QProcess>

MediaRig::MediaRig() {
    PageControl1->addTab(spSkinTabSheet1, QStringLiteral("Photo"));
    PageControl1->addTab(spSkinTabSheet2, QStringLiteral("Video"));
    ImagePanel->hide();
    for (const QString& folder : {AppDataFolder, PhotoFolder, VideoFolder})
        QDir().mkpath(folder);
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    library = std::make_unique<MediaLibrary>(
        MediaLibrary::Controls{PageControl1, spSkinTabSheet1, spSkinTabSheet2, MView1, VideoList,
                               ImagePanel, ImageView, ImageStatus, Copy1, &window},
        MediaLibrary::Folders{AppDataFolder, PhotoFolder, VideoFolder}, std::move(scripted));
}

QString MediaRig::addPhoto(const QString& name, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = PhotoFolder + name + ".jpg";
    picture.save(path, "JPEG", 95);
    MView1->appendImage(picture, path, name);
    return path;
}

QString MediaRig::addVideo(const QString& name, const QByteArray& bytes) {
    const QString path = VideoFolder + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    QImage still(32, 24, QImage::Format_RGB32);
    still.fill(Qt::darkBlue);
    VideoList->appendImage(still, path, name);
    return path;
}

QStringList MediaRig::fileNames(const ThumbnailList* list) const {
    QStringList names;
    for (int i = 0; i < list->imageCount(); ++i)
        names << QFileInfo(list->imageFileName(i)).fileName();
    return names;
}

QByteArray runTool(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}
