#include "app/SettingsFile.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    QString folder = dir.path() + "/";
    void write(const QByteArray& text) {
        QFile f(SettingsFile::path(folder));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QByteArray contents() {
        QFile f(SettingsFile::path(folder));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

TEST_F(SettingsFixture, FirstRunGivesDefaults) {
    const Settings s = SettingsFile::load(folder);
    EXPECT_EQ(s.CaptureWidth, 640);
    EXPECT_EQ(s.CaptureHeight, 480);
    EXPECT_EQ(s.RotationAngle, 0);
    EXPECT_FALSE(s.ShowDate);
    EXPECT_EQ(s.PhotoFolder, folder + "photos");
    EXPECT_EQ(s.VideoFolder, folder + "videos");
    EXPECT_EQ(s.LanguageName, "English");
    EXPECT_EQ(s.SkinNumber, 1);
}

TEST_F(SettingsFixture, ValueConventions) {
    struct Case {
        const char* line;
        int width, angle;
        bool showDate;
    } cases[] = {
        {"Angle=450", 640, 90, false},   {"Angle=360", 640, 0, false},
        {"Angle=-450", 640, -90, false}, {"Angle=0x5A", 640, 90, false},
        {"Angle=45", 640, 45, false},    {"Angle=$10E", 640, 270, false},
        {"Show_Date=2", 640, 0, true},   {"Show_Date=yes", 640, 0, false},
        {"width=abc", 640, 0, false},    {"width=1600", 1600, 0, false},
    };
    for (const Case& c : cases) {
        write(QByteArray("[video]\n") + c.line + "\n");
        const Settings s = SettingsFile::load(folder);
        EXPECT_EQ(s.CaptureWidth, c.width) << c.line;
        EXPECT_EQ(s.RotationAngle, c.angle) << c.line;
        EXPECT_EQ(s.ShowDate, c.showDate) << c.line;
    }
    write("[SYSTEM]\nphoto_dir=\nVideo_Dir=  \nLanguage=german\nSkin=4\n");
    const Settings s = SettingsFile::load(folder);
    // A folder left empty is no folder: the default one, never the root of the file system.
    EXPECT_EQ(s.PhotoFolder, folder + "photos");
    EXPECT_EQ(s.VideoFolder, folder + "videos");
    EXPECT_EQ(s.LanguageName, "german");
    EXPECT_EQ(s.SkinNumber, 4);
}

TEST_F(SettingsFixture, SaveWritesSevenKeysInOrderAndNeverAngle) {
    write("; mine\n[video]\nAngle=90\n");
    Settings s;
    s.CaptureWidth = 1280;
    s.CaptureHeight = 1024;
    s.RotationAngle = 180;
    s.ShowDate = true;
    s.PhotoFolder = "/p/";
    s.VideoFolder = "/v/";
    s.LanguageName = "polish";
    s.SkinNumber = 0;
    SettingsFile::save(folder, s);
    EXPECT_EQ(contents(), "; mine\n[video]\nAngle=90\nwidth=1280\nheight=1024\nShow_Date=1\n"
                          "[system]\nLanguage=polish\nSkin=0\nPhoto_Dir=/p/\nVideo_Dir=/v/\n");
}

TEST_F(SettingsFixture, FailedSaveStopsAtTheFailingKey) {
    QTemporaryDir other;
    const QString missing = other.path() + "/gone/";
    EXPECT_THROW(SettingsFile::save(missing, Settings{}), IniWriteError);
    EXPECT_FALSE(QFile::exists(SettingsFile::path(missing)));
}
