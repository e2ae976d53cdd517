#pragma once

#include "library/media/MediaDialogs.h"
#include "library/media/MediaLibrary.h"
#include "platform/BitmapView.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// Answers the media dialogs as the test says, and notes what they were shown.
class ScriptedDialogs : public MediaDialogs {
public:
    QString importAnswer;
    QString folderAnswer;
    std::optional<PhotoTarget> photoAnswer;
    QString videoAnswer;

    QString folderAskedAt;
    QString importAskedAt;
    QString proposed; // by the last save dialog
    SavePreview photoPreview; // the last one a save dialog was given
    int qualityOffered = 0;
    Overwrite overwriteOffered = Overwrite::Replace;
    int asked = 0;

    QString importFile(QWidget*, const QString& folder) override {
        ++asked;
        importAskedAt = folder;
        return importAnswer;
    }
    QString chooseFolder(QWidget*, const QString& current) override {
        ++asked;
        folderAskedAt = current;
        return folderAnswer;
    }
    std::optional<PhotoTarget> savePhoto(QWidget*, const SavePreview& preview, int quality,
                                         const QString& proposedPath,
                                         Overwrite overwrite) override {
        ++asked;
        photoPreview = preview;
        qualityOffered = quality;
        proposed = proposedPath;
        overwriteOffered = overwrite;
        return photoAnswer;
    }
    QString saveVideo(QWidget*, const QString& proposedPath) override {
        ++asked;
        proposed = proposedPath;
        return videoAnswer;
    }
};

// The list panel, the preview and the context menu's Copy item, with folders of their own.
struct MediaRig {
    QTemporaryDir dir;
    QString AppDataFolder = dir.path() + "/data/";
    QString PhotoFolder = dir.path() + "/photos/";
    QString VideoFolder = dir.path() + "/videos/";
    QWidget window;
    QTabWidget* PageControl1 = new QTabWidget(&window);
    QWidget* spSkinTabSheet1 = new QWidget;
    QWidget* spSkinTabSheet2 = new QWidget;
    ThumbnailList* MView1 = new ThumbnailList(spSkinTabSheet1);
    ThumbnailList* VideoList = new ThumbnailList(spSkinTabSheet2);
    QWidget* ImagePanel = new QWidget(&window);
    BitmapView* ImageView = new BitmapView(ImagePanel);
    QLabel* ImageStatus = new QLabel(&window);
    QMenu* PopM = new QMenu(&window);
    QAction* Copy1 = PopM->addAction(QStringLiteral("&Copy"));
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<MediaLibrary> library;

    MediaRig();

    void showPhotoTab() { PageControl1->setCurrentWidget(spSkinTabSheet1); }
    void showVideoTab() { PageControl1->setCurrentWidget(spSkinTabSheet2); }

    // A JPEG photo of the given size in the photo folder, listed; returns its path.
    QString addPhoto(const QString& name, QSize size = QSize(64, 48), QColor colour = Qt::green);
    // A file standing for a video in the video folder, listed; returns its path.
    QString addVideo(const QString& name, const QByteArray& bytes = "RIFF video bytes");

    QStringList fileNames(const ThumbnailList* list) const;
};

// The output of a tool, or empty when it failed.
QByteArray runTool(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {});
