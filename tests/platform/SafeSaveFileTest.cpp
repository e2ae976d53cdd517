#include "platform/SafeSaveFile.h"

#include "platform/IniFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

// Below Qt's 16 KiB write buffer only the final flush meets the full disk; above it a write
// does. Either way the file under its name is the previous one, and nothing else is left.
TEST(SafeSaveFile, AShortWriteLeavesThePreviousFileAndNothingElse) {
    for (const qint64 size : {qint64(6000), qint64(100000)}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.jpg");
        ASSERT_TRUE(SafeSaveFile::save(path, "previous"));
        QString error;
        {
            FileSizeLimit limit(4096);
            EXPECT_FALSE(SafeSaveFile::save(path, QByteArray(size, 'x'), &error));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contentsOf(path), "previous");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.jpg"});
        // A new name under the limit: no file at all.
        {
            FileSizeLimit limit(4096);
            EXPECT_FALSE(SafeSaveFile::save(dir.filePath("new.jpg"), QByteArray(size, 'x')));
        }
        EXPECT_FALSE(QFile::exists(dir.filePath("new.jpg")));
        // And without the limit, all of it.
        EXPECT_TRUE(SafeSaveFile::save(path, QByteArray(size, 'y')));
        EXPECT_EQ(contentsOf(path), QByteArray(size, 'y'));
    }
}

TEST(SafeSaveFile, SettingsOnAFullDiskRaiseAndKeepTheirFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    const QByteArray before = "[video]\nwidth=640\n; " + QByteArray(3000, 'n') + "\n";
    ASSERT_TRUE(SafeSaveFile::save(path, before));
    IniFile ini(path);
    {
        FileSizeLimit limit(1024);
        EXPECT_THROW(ini.writeInteger("video", "width", 1280), IniWriteError);
    }
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(ini.readInteger("video", "width", 0), 640);
}
