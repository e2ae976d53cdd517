#include "MediaRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(FileMenuCommands, ImportListsTheFileWhereItLiesEvenWhenUnreadable) {
    MediaRig rig;
    rig.addPhoto("first");
    rig.showVideoTab(); // imports go to the photo list whatever the tab
    const QString elsewhere = rig.dir.filePath("elsewhere");
    QDir().mkpath(elsewhere);

    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    const QString png = elsewhere + "/pic.png";
    ASSERT_TRUE(picture.save(png));
    const QString broken = elsewhere + "/broken.tif";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();

    rig.dialogs->importAnswer = png;
    rig.library->fileMenu().Import1Click();
    EXPECT_EQ(rig.dialogs->importAskedAt, rig.PhotoFolder);
    rig.dialogs->importAnswer = broken;
    rig.library->fileMenu().Import1Click();
    rig.dialogs->importAnswer.clear(); // cancelled
    rig.library->fileMenu().Import1Click();

    ASSERT_EQ(rig.MView1->imageCount(), 3);
    EXPECT_EQ(rig.VideoList->imageCount(), 0);
    EXPECT_EQ(rig.MView1->imageFileName(1), png);
    EXPECT_EQ(rig.MView1->imageInfoText(1), "pic.png");
    const QImage thumb = rig.MView1->thumbnail(1);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_LE(thumb.width(), rig.MView1->thumbnailSize().width());
    EXPECT_EQ(rig.MView1->imageFileName(2), broken);
    EXPECT_EQ(rig.MView1->imageInfoText(2), "broken.tif");
    EXPECT_TRUE(rig.MView1->thumbnail(2).isNull());
    // Nothing was copied into the photo folder.
    EXPECT_EQ(QDir(rig.PhotoFolder).entryList(QDir::Files), QStringList{"first.jpg"});

    // Deleting an imported picture deletes it where it lies.
    rig.showPhotoTab();
    rig.MView1->setSelectedItem(1);
    rig.library->commands().Delete1Click();
    EXPECT_FALSE(QFileInfo::exists(png));
}

TEST(FileMenuCommands, ChosenFoldersEndWithASeparatorAndLeaveTheListsAlone) {
    MediaRig rig;
    const QString photo = rig.addPhoto("a");
    const QString original = rig.PhotoFolder;
    const QString originalVideos = rig.VideoFolder;

    rig.dialogs->folderAnswer.clear(); // cancelled
    rig.library->fileMenu().PhotosDirectory1Click();
    EXPECT_EQ(rig.dialogs->folderAskedAt, original);
    EXPECT_EQ(rig.PhotoFolder, original);

    const struct {
        QString answer, folder;
    } answers[] = {{"/media/card/photos", "/media/card/photos/"},
                   {"/media/card/", "/media/card/"},
                   {"/", "/"}};
    for (const auto& a : answers) {
        rig.dialogs->folderAnswer = a.answer;
        rig.library->fileMenu().PhotosDirectory1Click();
        EXPECT_EQ(rig.PhotoFolder, a.folder);
    }
    EXPECT_EQ(rig.VideoFolder, originalVideos);

    rig.dialogs->folderAnswer = "/media/card/videos";
    rig.library->fileMenu().VideosDirectory1Click();
    EXPECT_EQ(rig.dialogs->folderAskedAt, originalVideos);
    EXPECT_EQ(rig.VideoFolder, "/media/card/videos/");
    EXPECT_EQ(rig.MView1->imageFileName(0), photo); // old entries keep their paths
}
