#include "platform/AppFolders.h"

#include "support/TempDataHome.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(AppFolders, DataFolderFollowsXdgDataHome) {
    TempDataHome home;
    QDir(home.path()).removeRecursively(); // the data home itself may be missing on a new account
    EXPECT_EQ(AppFolders::locateAppDataFolder(), home.path() + "/Optelia/");
    EXPECT_TRUE(QFileInfo(home.path()).isDir());

    qputenv("XDG_DATA_HOME", "relative/path"); // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(AppFolders::locateAppDataFolder(),
              qEnvironmentVariable("HOME") + "/.local/share/Optelia/");
}

TEST(AppFolders, CreatesOneLevelOnly) {
    TempDataHome home;
    const QString one = home.path() + "/one/";
    AppFolders::createFolder(one);
    AppFolders::createFolder(one); // existing: ignored
    EXPECT_TRUE(QFileInfo(one).isDir());
    AppFolders::createFolder(home.path() + "/a/b/");
    EXPECT_FALSE(QFileInfo(home.path() + "/a").exists());
}

TEST(AppFolders, ProgramFolderEndsWithSeparator) {
    EXPECT_TRUE(AppFolders::programFolder().endsWith('/'));
    AppFolders::overrideProgramFolder("/opt/x");
    EXPECT_EQ(AppFolders::programFolder(), "/opt/x/");
    AppFolders::overrideProgramFolder({});
    EXPECT_NE(AppFolders::programFolder(), "/opt/x/");
}
