#include "MediaRig.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ListCommands, DeleteRemovesTheSelectedEntryOfTheShownListThenItsFile) {
    for (const bool videoTab : {false, true}) {
        MediaRig rig;
        QStringList photos, videos;
        for (const char* n : {"a", "b", "c"}) {
            photos << rig.addPhoto(n);
            videos << rig.addVideo(QString(n) + ".avi");
        }
        ThumbnailList* shown = videoTab ? rig.VideoList : rig.MView1;
        ThumbnailList* other = videoTab ? rig.MView1 : rig.VideoList;
        const QStringList& files = videoTab ? videos : photos;
        if (videoTab)
            rig.showVideoTab();

        rig.library->commands().Delete1Click(); // nothing selected
        EXPECT_EQ(shown->imageCount(), 3);

        shown->setSelectedItem(1);
        rig.library->commands().Delete1Click();
        EXPECT_EQ(rig.fileNames(shown),
                  QStringList({QFileInfo(files[0]).fileName(), QFileInfo(files[2]).fileName()}));
        EXPECT_FALSE(QFileInfo::exists(files[1]));
        EXPECT_TRUE(QFileInfo::exists(files[0]) && QFileInfo::exists(files[2]));
        EXPECT_EQ(other->imageCount(), 3);

        // A file that is already gone still loses its entry.
        QFile::remove(files[2]);
        shown->setSelectedItem(1);
        rig.library->commands().Delete1Click();
        EXPECT_EQ(shown->imageCount(), 1);
    }
}

TEST(ListCommands, HoverAndTheRightButtonChooseWhatDeleteDeletes) {
    MediaRig rig;
    const QStringList photos{rig.addPhoto("a"), rig.addPhoto("b"), rig.addPhoto("c")};

    rig.library->preview().MView1MouseMove(2);
    rig.library->commands().Delete1Click();
    EXPECT_FALSE(QFileInfo::exists(photos[2]));

    rig.library->commands().MView1MouseDown(0, Qt::RightButton);
    EXPECT_EQ(rig.MView1->selectedItem(), 0);
    rig.library->commands().MView1MouseDown(1, Qt::LeftButton);   // only the right button selects
    rig.library->commands().MView1MouseDown(-1, Qt::RightButton); // nothing under the pointer
    EXPECT_EQ(rig.MView1->selectedItem(), 0);
    rig.library->commands().MView1MouseDown(1, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(rig.MView1->selectedItem(), 1);
    rig.library->commands().Delete1Click();
    EXPECT_EQ(rig.fileNames(rig.MView1), QStringList{"a.jpg"});
    EXPECT_FALSE(QFileInfo::exists(photos[1]));
}

TEST(ListCommands, DeleteAllEmptiesTheShownListAndKeepsEveryFile) {
    MediaRig rig;
    const QString photo = rig.addPhoto("a");
    const QString video = rig.addVideo("v.avi");
    rig.showVideoTab();
    rig.library->commands().DeleteAll1Click();
    EXPECT_EQ(rig.VideoList->imageCount(), 0);
    EXPECT_EQ(rig.MView1->imageCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(photo) && QFileInfo::exists(video));

    rig.library->stores().SaveThumbnailStores();
    ThumbnailList photos, videos;
    MediaStores(rig.AppDataFolder, &photos, &videos).LoadThumbnailStores();
    EXPECT_EQ(videos.imageCount(), 0);
    EXPECT_EQ(photos.imageCount(), 1);

    rig.showPhotoTab();
    rig.library->commands().DeleteAll1Click();
    EXPECT_EQ(rig.MView1->imageCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(photo));
}

TEST(ListCommands, CopyIsOfferedOnThePhotoTabOnly) {
    MediaRig rig;
    rig.library->commands().PopM1Popup();
    EXPECT_TRUE(rig.Copy1->isVisible());
    rig.showVideoTab();
    rig.library->commands().PopM1Popup();
    EXPECT_FALSE(rig.Copy1->isVisible());
    rig.showPhotoTab();
    rig.library->commands().PopM1Popup();
    EXPECT_TRUE(rig.Copy1->isVisible());
}

TEST(ListCommands, CopyPutsTheSelectedPhotoOnTheClipboardAsBitmapAndImage) {
    MediaRig rig;
    rig.addPhoto("a", QSize(64, 48), Qt::red);
    rig.addPhoto("b", QSize(80, 60), Qt::blue);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");

    rig.library->commands().Copy1Click(); // nothing selected
    EXPECT_EQ(clipboard->text(), "before");

    // The photo list's selection counts, whichever tab is shown.
    rig.MView1->setSelectedItem(1);
    rig.showVideoTab();
    rig.library->commands().Copy1Click();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(80, 60));
    EXPECT_EQ(image, rig.ImageView->bitmap()); // it became the picture on show
    const QRgb centre = image.pixel(40, 30);
    EXPECT_LT(qRed(centre), 16);
    EXPECT_GT(qBlue(centre), 240);

    const QByteArray bmp = data->data("image/bmp");
    EXPECT_EQ(runTool("identify", {"-format", "%m %w %h", "bmp:-"}, bmp), "BMP3 80 60");
    // BMP3: the Windows bitmap with the 40-byte info header, as CF_DIB carries it.
    ASSERT_GT(bmp.size(), 18);
    EXPECT_EQ(quint8(bmp[14]), 40);
}

TEST(ListCommands, SaveAsWritesThePhotoInTheChosenTypeAndQuality) {
    const struct {
        const char* name;
        int quality;
        const char* identify;
        const char* facts;
    } cases[] = {
        {"copy.jpg", 80, "%m %w %h %Q", "JPEG 64 48 80"},
        {"copy.bmp", 100, "%m %w %h", "BMP3 64 48"},
        {"copy.png", 100, "%m %w %h", "PNG 64 48"},
    };
    for (const auto& c : cases) {
        MediaRig rig;
        const QString photo = rig.addPhoto("a");
        rig.MView1->setSelectedItem(0);
        const QString target = rig.dir.filePath(c.name);
        rig.dialogs->photoAnswer = MediaDialogs::PhotoTarget{target, c.quality};
        rig.library->commands().Save1Click();
        EXPECT_EQ(rig.dialogs->proposed, photo); // its own name, in the photo folder
        EXPECT_EQ(rig.dialogs->qualityOffered, 100);
        EXPECT_EQ(rig.dialogs->photoPreview.size, QSize(64, 48));
        EXPECT_EQ(rig.ImageView->bitmap().size(), QSize(64, 48));
        EXPECT_EQ(runTool("identify", {"-format", c.identify, target}), c.facts) << c.name;
        EXPECT_EQ(rig.MView1->imageFileName(0), photo); // the entry stays as it was
    }
}

TEST(ListCommands, SaveAsDoesNothingWithoutSelectionOrAnswer) {
    MediaRig rig;
    rig.addPhoto("a");
    rig.library->commands().Save1Click();
    EXPECT_EQ(rig.dialogs->asked, 0);
    rig.MView1->setSelectedItem(0);
    rig.dialogs->photoAnswer.reset(); // cancelled
    rig.library->commands().Save1Click();
    EXPECT_EQ(rig.dialogs->asked, 1);
    rig.dialogs->photoAnswer = MediaDialogs::PhotoTarget{rig.dir.filePath("no/such/x.jpg"), 100};
    rig.library->commands().Save1Click(); // fails silently
    rig.dialogs->photoAnswer = MediaDialogs::PhotoTarget{rig.dir.filePath("x.unknowntype"), 100};
    rig.library->commands().Save1Click();
    EXPECT_FALSE(QFileInfo::exists(rig.dir.filePath("x.unknowntype")));
}

TEST(ListCommands, SaveAsOfAVideoCopiesItOverAnExistingFile) {
    MediaRig rig;
    const QString video = rig.addVideo("v.avi", QByteArray(100000, 'v'));
    rig.showVideoTab();
    rig.VideoList->setSelectedItem(0);
    const QString target = rig.dir.filePath("copy.avi");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file that must go entirely away");
    old.close();

    rig.dialogs->videoAnswer = target;
    rig.library->commands().Save1Click();
    EXPECT_EQ(rig.dialogs->proposed, rig.VideoFolder + "v.avi");
    EXPECT_EQ(contents(target), QByteArray(100000, 'v'));
    EXPECT_EQ(rig.VideoList->imageFileName(0), video);

    // Onto itself: the file stays whole.
    rig.dialogs->videoAnswer = video;
    rig.library->commands().Save1Click();
    EXPECT_EQ(contents(video), QByteArray(100000, 'v'));
}

TEST(ListCommands, SaveAsProposesTheNameInTheCurrentFolderOfItsKind) {
    MediaRig rig;
    const QString elsewhere = rig.dir.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    ASSERT_TRUE(picture.save(elsewhere + "/imported.png"));
    rig.MView1->appendImage(picture, elsewhere + "/imported.png", "imported.png");
    rig.MView1->setSelectedItem(0);
    rig.library->commands().Save1Click();
    EXPECT_EQ(rig.dialogs->proposed, rig.PhotoFolder + "imported.png");
}
