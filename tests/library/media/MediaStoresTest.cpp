#include "MediaRig.h"
#include "library/stores/ThumbnailStore.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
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

// Each change reaches its store when it happens: a kill right after it loses nothing.
TEST(MediaStores, EveryChangeSurvivesAKillRightAfterIt) {
    const struct {
        const char* change;
        QStringList photos, videos;
    } cases[] = {
        {"photo", {"a.jpg", "b.jpg", "new.jpg"}, {"v.avi"}},
        {"import", {"a.jpg", "b.jpg", "imported.png"}, {"v.avi"}},
        {"recording", {"a.jpg", "b.jpg"}, {"v.avi", "new.avi"}},
        {"delete", {"b.jpg"}, {"v.avi"}},
        {"deleteall", {"a.jpg", "b.jpg"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        QList<ThumbnailEntry> photos, videos;
        for (const char* name : {"a.jpg", "b.jpg", "new.jpg", "imported.png", "v.avi", "new.avi"}) {
            QFile f(folder + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        photos << ThumbnailEntry{{}, folder + "a.jpg", "a"}
               << ThumbnailEntry{{}, folder + "b.jpg", "b"};
        videos << ThumbnailEntry{{}, folder + "v.avi", "v.avi"};
        ASSERT_TRUE(ThumbnailStore::write(folder + "mv.db", photos));
        ASSERT_TRUE(ThumbnailStore::write(folder + "mv2.db", videos));

        QProcess child;
        child.start(STORE_CHANGE_CHILD, {folder, c.change});
        ASSERT_TRUE(child.waitForStarted(30000));
        QByteArray said;
        while (!said.contains("changed") && child.state() == QProcess::Running)
            if (child.waitForReadyRead(30000))
                said += child.readAllStandardOutput();
        ASSERT_TRUE(said.contains("changed")) << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

        const auto names = [&](const QString& store) {
            QStringList list;
            for (const ThumbnailEntry& e : ThumbnailStore::read(folder + store).entries)
                list << QFileInfo(e.fileName).fileName();
            return list;
        };
        EXPECT_EQ(names("mv.db"), c.photos);
        EXPECT_EQ(names("mv2.db"), c.videos);
        EXPECT_EQ(runTool("sqlite3", {folder + "mv.db", "PRAGMA integrity_check"}), "ok\n");
    }
}
