#include "library/stores/ThumbnailStore.h"

#include "library/stores/ThumbnailStores.h"
#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
void PrintTo(const ThumbnailEntry& e, std::ostream* out) {
    *out << '{' << e.fileName.toStdString() << ", " << e.infoText.toStdString() << ", "
         << e.thumbnail.size() << " bytes}";
}

namespace {

using Status = ThumbnailStore::Status;

// The sqlite3 tool's answer to sql on the file at db, trimmed; a failure of the tool fails the
// test.
QString sqliteTool(const QString& db, const QString& sql) {
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"),
               {QStringLiteral("-batch"), QStringLiteral("-bail"), db, sql});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed on " << qPrintable(sql) << ": "
                      << tool.readAllStandardError().constData()
                      << tool.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QByteArray jpegOf(QColor colour) {
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    return ThumbnailCodec::encode(image);
}

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList fileNames(const ThumbnailList& list) {
    QStringList names;
    for (int i = 0; i < list.imageCount(); ++i)
        names << list.imageFileName(i);
    return names;
}

class ThumbnailStoreTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir_.filePath(name); }
    // A real file for an entry to point at.
    QString touch(const QString& name) {
        const QString path = file(name);
        writeFile(path, "x");
        return path;
    }
    QList<ThumbnailEntry> manyEntries(int count) const {
        QList<ThumbnailEntry> entries;
        QRandomGenerator random(7);
        for (int i = 0; i < count; ++i) {
            QByteArray noise(4000, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            entries.append({noise, QStringLiteral("/p/%1.jpg").arg(i), QString::number(i)});
        }
        return entries;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ThumbnailStoreTest, RoundTripIsReadByTheSqliteTool) {
    const QString store = file("mv.db");
    const QList<ThumbnailEntry> entries{
        {jpegOf(Qt::red), "/home/u/Photos/240101123000987654.jpg", "240101123000987654"},
        {QByteArray(), QString::fromUtf8("/home/u/données/写真 1.png"),
         QString::fromUtf8("写真 1.png")},
        {jpegOf(Qt::blue), "/home/u/Videos/20240101123000.avi", ""},
    };
    ASSERT_TRUE(ThumbnailStore::write(store, entries));

    const ThumbnailStore::Reading back = ThumbnailStore::read(store);
    EXPECT_EQ(back.status, Status::Loaded);
    EXPECT_EQ(back.entries, entries);
    EXPECT_FALSE(QFileInfo::exists(ThumbnailStore::savingName(store)));

    EXPECT_EQ(sqliteTool(store, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sqliteTool(store, "PRAGMA user_version"), "1");
    EXPECT_EQ(sqliteTool(store, "PRAGMA application_id"),
              QString::number(ThumbnailStore::applicationId));
    EXPECT_EQ(
        sqliteTool(store, "SELECT position, file_name, info_text,"
                          " iif(thumbnail IS NULL, 'none', hex(substr(thumbnail, 1, 3)))"
                          " FROM entries ORDER BY position"),
        QString::fromUtf8("0|/home/u/Photos/240101123000987654.jpg|240101123000987654|FFD8FF\n"
                          "1|/home/u/données/写真 1.png|写真 1.png|none\n"
                          "2|/home/u/Videos/20240101123000.avi||FFD8FF"));

    // A later save replaces the whole list, shorter or not.
    ASSERT_TRUE(ThumbnailStore::write(store, {entries[2]}));
    EXPECT_EQ(ThumbnailStore::read(store).entries, QList<ThumbnailEntry>{entries[2]});
    ASSERT_TRUE(ThumbnailStore::write(store, {}));
    const ThumbnailStore::Reading empty = ThumbnailStore::read(store);
    EXPECT_EQ(empty.status, Status::Loaded);
    EXPECT_TRUE(empty.entries.isEmpty());
}

TEST_F(ThumbnailStoreTest, LoadDropsEntriesWhoseFileIsGoneAndKeepsOrder) {
    const QString store = file("mv.db");
    const QStringList paths{touch("a.jpg"), touch("b.jpg"), touch("c.jpg")};
    {
        ThumbnailList list;
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            QImage picture(640, 480, QImage::Format_RGB32);
            picture.fill(colours[i]);
            list.appendImage(picture, paths[i], QFileInfo(paths[i]).completeBaseName());
        }
        ASSERT_TRUE(ThumbnailStores::save(store, list));
    }
    ASSERT_TRUE(QFile::remove(paths[1]));

    ThumbnailList list;
    ThumbnailStores::LoadThumbnailStore(store, list);
    EXPECT_EQ(fileNames(list), QStringList({paths[0], paths[2]}));
    EXPECT_EQ(list.imageInfoText(1), "c");
    EXPECT_EQ(list.selectedItem(), -1);
    EXPECT_FALSE(list.multiSelectEnabled());
    const QImage blue = list.thumbnail(1);
    ASSERT_FALSE(blue.isNull());
    EXPECT_GT(blue.pixelColor(60, 45).blue(), 200);

    // No store yet: nothing changes and nothing is created.
    ThumbnailList fresh;
    ThumbnailStores::LoadThumbnailStore(file("mv2.db"), fresh);
    EXPECT_EQ(fresh.imageCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(file("mv2.db")));
}

TEST_F(ThumbnailStoreTest, UnreadableStoreGivesEmptyListAndIsSetAside) {
    const QString appId = QString::number(ThumbnailStore::applicationId);
    struct Case {
        const char* name;
        Status status;
        const char* setAsideSuffix;
        std::function<void(const QString&)> make;
    };
    const auto validStore = [this](const QString& path) {
        ASSERT_TRUE(ThumbnailStore::write(path, manyEntries(300)));
    };
    const Case cases[] = {
        {"garbage bytes", Status::NotAStore, ".damaged",
         [](const QString& path) {
             QByteArray bytes(5000, Qt::Uninitialized);
             QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(bytes.data()), 1250);
             writeFile(path, bytes);
         }},
        {"truncated store", Status::Damaged, ".damaged",
         [&](const QString& path) {
             validStore(path);
             ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
         }},
        {"overwritten page", Status::Damaged, ".damaged",
         [&](const QString& path) {
             validStore(path);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(8192); // the table's root page
             f.write(QByteArray(8192, char(0xab)));
         }},
        {"newer schema", Status::Newer, ".newer",
         [&](const QString& path) {
             validStore(path);
             sqliteTool(path, "PRAGMA user_version = 2");
         }},
        {"foreign database", Status::NotAStore, ".damaged",
         [](const QString& path) {
             sqliteTool(path, "CREATE TABLE notes(x); INSERT INTO notes VALUES('keep me')");
         }},
        {"wrong column types", Status::Damaged, ".damaged",
         [&](const QString& path) {
             sqliteTool(path, "PRAGMA application_id = " + appId +
                                  "; PRAGMA user_version = 1; CREATE TABLE entries(position "
                                  "INTEGER PRIMARY KEY, file_name, info_text, thumbnail);"
                                  " INSERT INTO entries VALUES(0, 5, 'x', 'not a blob')");
         }},
        {"missing table", Status::Damaged, ".damaged",
         [&](const QString& path) {
             sqliteTool(path, "PRAGMA application_id = " + appId +
                                  "; PRAGMA user_version = 1; CREATE TABLE other(x)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString store = folder.filePath("mv.db");
        c.make(store);
        const QByteArray original = contentsOf(store);
        ASSERT_FALSE(original.isEmpty());

        const ThumbnailStore::Reading reading = ThumbnailStore::read(store);
        EXPECT_EQ(reading.status, c.status);
        EXPECT_TRUE(reading.entries.isEmpty());
        EXPECT_EQ(contentsOf(store), original); // reading alone changes nothing

        ThumbnailList list;
        list.appendImage(QImage(), "/p/old.jpg", "old");
        ThumbnailStores::LoadThumbnailStore(store, list);
        EXPECT_EQ(list.imageCount(), 0);
        // What the file held is kept aside, byte for byte, and the next save starts afresh.
        const QString aside = store + c.setAsideSuffix;
        EXPECT_FALSE(QFileInfo::exists(store));
        EXPECT_EQ(contentsOf(aside), original);
        list.appendImage(QImage(), "/p/new.jpg", "new");
        ASSERT_TRUE(ThumbnailStores::save(store, list));
        EXPECT_EQ(ThumbnailStore::read(store).entries.size(), 1);
        EXPECT_EQ(contentsOf(aside), original);
    }
}

TEST_F(ThumbnailStoreTest, GarbageBesideASoundStoreIsSetAsideAndTheStoreRead) {
    QList<ThumbnailEntry> entries = manyEntries(40);
    for (ThumbnailEntry& e : entries)
        e.fileName = touch(e.infoText + ".jpg"); // files that exist, so none is pruned
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(side);
        QTemporaryDir folder;
        const QString store = folder.filePath("mv.db");
        ASSERT_TRUE(ThumbnailStore::write(store, entries));
        QByteArray garbage(20000, Qt::Uninitialized);
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(garbage.data()), 5000);
        writeFile(store + side, garbage);
        for (const char* other : {"-journal", "-wal", "-shm"})
            if (QByteArray(other) != side && QByteArray(side) == "-shm")
                writeFile(store + other, garbage); // all three at once, for the index

        ThumbnailList list;
        ThumbnailStores::LoadThumbnailStore(store, list);
        EXPECT_EQ(list.imageCount(), entries.size());
        EXPECT_TRUE(QFileInfo::exists(store));
        EXPECT_FALSE(QFileInfo::exists(store + ".damaged"));
        EXPECT_FALSE(QFileInfo::exists(store + side));
        EXPECT_EQ(sqliteTool(store, "SELECT count(*) FROM entries"), "40");
    }
}

TEST_F(ThumbnailStoreTest, SettingAsideNeverReplacesAnEarlierOneAndTakesItsJournal) {
    const QString store = file("mv.db");
    writeFile(store, "first");
    writeFile(store + "-journal", "journal");
    writeFile(store + ".damaged", "older");
    EXPECT_EQ(ThumbnailStore::setAside(store, Status::NotAStore), store + ".damaged.1");
    EXPECT_EQ(contentsOf(store + ".damaged"), "older");
    EXPECT_EQ(contentsOf(store + ".damaged.1"), "first");
    // Its journal goes with it, so none is left to be replayed into the next store.
    EXPECT_FALSE(QFileInfo::exists(store + "-journal"));
    EXPECT_EQ(contentsOf(store + ".damaged.1-journal"), "journal");
}

TEST_F(ThumbnailStoreTest, KillDuringSaveLeavesThePreviousStore) {
    const QString store = file("mv.db");
    const QList<ThumbnailEntry> previous{{jpegOf(Qt::red), "/p/1.jpg", "1"},
                                         {jpegOf(Qt::green), "/p/2.jpg", "2"}};
    ASSERT_TRUE(ThumbnailStore::write(store, previous));

    QProcess child;
    child.start(QStringLiteral(STORE_SAVE_CHILD), {store, "3000", "2500"});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray said;
    while (!said.contains("paused") && child.state() == QProcess::Running)
        if (child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("paused")) << "the child ended with " << child.exitCode();
    // It is in the middle of writing the new list.
    EXPECT_GT(QFileInfo(ThumbnailStore::savingName(store)).size(), 0);
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const ThumbnailStore::Reading reading = ThumbnailStore::read(store);
    EXPECT_EQ(reading.status, Status::Loaded);
    EXPECT_EQ(reading.entries, previous);
    EXPECT_EQ(sqliteTool(store, "PRAGMA integrity_check"), "ok");

    // The next save clears what the killed one left behind.
    ASSERT_TRUE(ThumbnailStore::write(store, previous.mid(1)));
    EXPECT_FALSE(QFileInfo::exists(ThumbnailStore::savingName(store)));
    EXPECT_EQ(ThumbnailStore::read(store).entries, previous.mid(1));
}

// Another SQLite writer that died in the middle of a transaction on the store leaves a hot
// journal beside it; the saved list must still be the one read next time.
TEST_F(ThumbnailStoreTest, SaveReplacesAStoreThatAnotherWriterLeftMidTransaction) {
    const QString store = file("mv.db");
    ASSERT_TRUE(ThumbnailStore::write(store, manyEntries(50)));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(store).constData(), &db);
        // A tiny cache makes SQLite write changed pages into the file before the commit.
        sqlite3_exec(
            db,
            "PRAGMA cache_size=2; BEGIN; DELETE FROM entries;"
            " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
            " INSERT INTO entries SELECT i, 'x', 'y', randomblob(9000) FROM n;",
            nullptr, nullptr, nullptr);
        _exit(0); // dies with the transaction open
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(QFileInfo(store + "-journal").size(), 0) << "no journal left behind";

    const QList<ThumbnailEntry> saved{{jpegOf(Qt::red), "/p/1.jpg", "1"},
                                      {jpegOf(Qt::green), "/p/2.jpg", "2"}};
    ASSERT_TRUE(ThumbnailStore::write(store, saved));
    const ThumbnailStore::Reading reading = ThumbnailStore::read(store);
    EXPECT_EQ(reading.status, Status::Loaded);
    EXPECT_EQ(reading.entries, saved);
    EXPECT_EQ(sqliteTool(store, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sqliteTool(store, "SELECT count(*) FROM entries"), "2");
}

TEST_F(ThumbnailStoreTest, InPlaceChangesApplyOnlyToTheListTheStoreHolds) {
    const QString store = file("mv.db");
    const QList<ThumbnailEntry> entries = manyEntries(5);
    ASSERT_TRUE(ThumbnailStore::write(store, entries));
    const QList<ThumbnailEntry> added{{jpegOf(Qt::red), "/p/new.jpg", "new"}};

    // Not where the list says: nothing changes.
    EXPECT_FALSE(ThumbnailStore::appendEntries(store, &entries[3], added));
    EXPECT_FALSE(ThumbnailStore::appendEntries(store, nullptr, added));
    EXPECT_FALSE(ThumbnailStore::removeEntries(store, 1, {entries[2]}));
    EXPECT_FALSE(ThumbnailStore::removeEntries(store, 4, {entries[4], entries[4]}));
    EXPECT_FALSE(ThumbnailStore::appendEntries(file("none.db"), nullptr, added));
    EXPECT_EQ(ThumbnailStore::read(store).entries, entries);

    ASSERT_TRUE(ThumbnailStore::appendEntries(store, &entries[4], added));
    ASSERT_TRUE(ThumbnailStore::removeEntries(store, 1, entries.mid(1, 2)));
    const QList<ThumbnailEntry> expected{entries[0], entries[3], entries[4], added[0]};
    EXPECT_EQ(ThumbnailStore::read(store).entries, expected);
    ASSERT_TRUE(ThumbnailStore::appendEntries(store, &added[0], entries.mid(0, 1)));
    EXPECT_EQ(ThumbnailStore::read(store).entries, expected + entries.mid(0, 1));
    EXPECT_EQ(sqliteTool(store, "PRAGMA integrity_check"), "ok");
}

TEST_F(ThumbnailStoreTest, SaveWhereNoFolderIsFailsCleanly) {
    const QString store = file("missing-folder/mv.db");
    EXPECT_FALSE(ThumbnailStore::write(store, manyEntries(3)));
    EXPECT_FALSE(QFileInfo::exists(store));
    EXPECT_EQ(ThumbnailStore::read(store).status, Status::Missing);
}
