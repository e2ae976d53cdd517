#include "MediaRig.h"

#include <QFile>
#include <gtest/gtest.h>

// Both lists reach their own store and come back in order, without the entries whose file is
// gone, and with nothing selected.
TEST(MediaStores, ListsSurviveARestartWithoutTheirMissingFiles) {
    MediaRig rig;
    const QStringList photos{rig.addPhoto("a"), rig.addPhoto("b"), rig.addPhoto("c")};
    rig.addVideo("v.avi");
    rig.MView1->setSelectedItem(2);
    rig.library->stores().SaveThumbnailStores();
    EXPECT_EQ(rig.library->stores().photoStorePath(), rig.AppDataFolder + "mv.db");
    EXPECT_EQ(rig.library->stores().videoStorePath(), rig.AppDataFolder + "mv2.db");
    EXPECT_EQ(runTool("sqlite3", {rig.AppDataFolder + "mv.db", "select count(*) from entries"}),
              "3\n");
    EXPECT_EQ(runTool("sqlite3", {rig.AppDataFolder + "mv2.db", "select info_text from entries"}),
              "v.avi\n");

    QFile::remove(photos[1]);
    ThumbnailList photoList, videoList;
    MediaStores stores(rig.AppDataFolder, &photoList, &videoList);
    stores.LoadThumbnailStores();
    EXPECT_EQ(rig.fileNames(&photoList), QStringList({"a.jpg", "c.jpg"}));
    EXPECT_EQ(photoList.selectedItem(), -1);
    EXPECT_FALSE(photoList.thumbnail(1).isNull());
    EXPECT_EQ(rig.fileNames(&videoList), QStringList{"v.avi"});
}
