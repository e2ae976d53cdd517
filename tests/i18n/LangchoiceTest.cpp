#include "i18n/Langchoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct LanguageFolder {
    QTemporaryDir dir;
    LanguageFolder() { QDir(dir.path()).mkdir("Language"); }
    QString programFolder() const { return dir.path() + "/"; }
    void write(const QString& name, const QByteArray& text) {
        QFile f(dir.path() + "/Language/" + name + ".ini");
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};

} // namespace

TEST(LoadLngFile, PlacesKeysOneToHundredOnly) {
    LanguageFolder folder;
    folder.write("Test", "[Resource]\n0=zero\n01=leading zero\n1=one\n2=\n100=hundred\n101=over\n"
                         "[Other]\n3=elsewhere\n");
    ASSERT_EQ(LoadLngFile(folder.programFolder(), "Test"), 100);
    ASSERT_EQ(LngTable.size(), 100);
    EXPECT_EQ(LngEntry(1), "one"); // "01" is not the key 1, and it came first
    EXPECT_EQ(LngEntry(2), "");
    EXPECT_EQ(LngEntry(3), "");
    EXPECT_EQ(LngEntry(100), "hundred");
    EXPECT_FALSE(LngTable.contains("zero"));
    EXPECT_FALSE(LngTable.contains("over"));
}

TEST(LoadLngFile, MissingFileOrEmptyNameGivesHundredEmptyEntriesAndFails) {
    LanguageFolder folder;
    folder.write("English", "[Resource]\n1=one\n");
    folder.write("", "[Resource]\n1=dot ini\n");
    LoadLngFile(folder.programFolder(), "English");
    for (const QString& name : {QString("Klingon"), QString("Englis"), QString("English.ini")}) {
        EXPECT_EQ(LoadLngFile(folder.programFolder(), name), 0);
        EXPECT_EQ(LngTable, QStringList(100, QString())) << name.toStdString();
    }
    // Files that hold no text for any key cannot be loaded either.
    folder.write("Empty", "");
    folder.write("Binary", QByteArray("\x7f"
                                      "ELF\x02\x01\x01\0\0\0\xff\xfe=\x01[",
                                      17));
    folder.write("Other",
                 "[Resource]\n0=zero\n101=over\n[Other]\n1=elsewhere\n[Resource]\n2=late\n");
    for (const QString& name : {QString("Empty"), QString("Binary"), QString("Other")}) {
        EXPECT_EQ(LoadLngFile(folder.programFolder(), name), 0) << name.toStdString();
        EXPECT_EQ(LngTable, QStringList(100, QString())) << name.toStdString();
    }
    // An empty name names the file ".ini" in the Language folder.
    LoadLngFile(folder.programFolder(), "");
    EXPECT_EQ(LngEntry(1), "dot ini");
}

TEST(LoadLngFile, ANameFindsItsFileInAnyLetterCase) {
    LanguageFolder folder;
    folder.write("German", "[Resource]\n1=Deutsch\n");
    folder.write("czech", "[Resource]\n1=Čeština\n");
    const struct {
        const char* name;
        const char* found;
    } cases[] = {{"german", "Deutsch"}, {"GERMAN", "Deutsch"}, {"German", "Deutsch"},
                 {"Czech", "Čeština"},  {"czech", "Čeština"},  {"Polish", ""}};
    for (const auto& c : cases) {
        LoadLngFile(folder.programFolder(), c.name);
        EXPECT_EQ(LngEntry(1), QString::fromUtf8(c.found)) << c.name;
    }
    // Where the file system holds both spellings, the exact one is read.
    folder.write("german", "[Resource]\n1=klein\n");
    LoadLngFile(folder.programFolder(), "german");
    EXPECT_EQ(LngEntry(1), "klein");
    LoadLngFile(folder.programFolder(), "German");
    EXPECT_EQ(LngEntry(1), "Deutsch");
    LoadLngFile(folder.programFolder(), "GERMAN"); // either, but always the same one
    const QString first = LngEntry(1);
    LoadLngFile(folder.programFolder(), "GERMAN");
    EXPECT_EQ(LngEntry(1), first);
}

TEST(LoadLngFile, ReloadReplacesEveryEntry) {
    LanguageFolder folder;
    folder.write("A", "[Resource]\n1=a1\n2=a2\n");
    folder.write("B", "[Resource]\n2=b2\n");
    LoadLngFile(folder.programFolder(), "A");
    const QStringList first = LngTable;
    LoadLngFile(folder.programFolder(), "A");
    EXPECT_EQ(LngTable, first);
    LoadLngFile(folder.programFolder(), "B");
    EXPECT_EQ(LngEntry(1), "");
    EXPECT_EQ(LngEntry(2), "b2");
}
