#include "app/TwndMain.h"
#include "platform/AppFolders.h"
#include "support/TempDataHome.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {

// A program folder with language files made of the given keys.
struct LanguageFixture : ::testing::Test {
    TempDataHome home;
    QTemporaryDir program;

    void SetUp() override {
        QDir(program.path()).mkdir("Language");
        AppFolders::overrideProgramFolder(program.path());
    }
    void TearDown() override { AppFolders::overrideProgramFolder({}); }

    void language(const QString& name, const std::map<int, QString>& keys) {
        QFile f(program.path() + "/Language/" + name + ".ini");
        f.open(QIODevice::WriteOnly);
        QString text = "[Resource]\n";
        for (const auto& [k, v] : keys)
            text += QString::number(k) + "=" + v + "\n";
        f.write(text.toUtf8());
    }
    void startWith(const QString& languageName) {
        QDir().mkpath(home.appDataFolder());
        QFile f(home.appDataFolder() + "settings.ini");
        f.open(QIODevice::WriteOnly);
        f.write("[system]\nLanguage=" + languageName.toUtf8() + "\n");
    }
};

QString caption(TwndMain& w, const char* name) {
    if (auto* menu = w.findChild<QMenu*>(name))
        return menu->title();
    return w.findChild<QAction*>(name)->text();
}

} // namespace

TEST_F(LanguageFixture, IfSetControlsKeepTheEarlierLanguage) {
    language("English",
             {{15, "&Options"}, {35, "&Rotate"}, {36, "CW"}, {37, "CCW"}, {54, "Timer"}});
    language("German", {{15, "&Optionen"}});
    TwndMain w;
    w.Germany1Click();
    EXPECT_EQ(caption(w, "Options1"), "&Optionen");
    EXPECT_EQ(caption(w, "Rotate1"), "&Rotate");
    EXPECT_EQ(caption(w, "Clockwise901"), "CW");
    EXPECT_EQ(caption(w, "Anticlockwise901"), "CCW");
    EXPECT_EQ(w.ui().TimerButton->toolTip(), "Timer");
    EXPECT_TRUE(w.ui().Germany1->isChecked());
    EXPECT_FALSE(w.ui().English1->isChecked());
    EXPECT_EQ(w.values().LanguageName, "German");
}

TEST_F(LanguageFixture, GroupTests) {
    struct Case {
        const char* what;
        std::map<int, QString> keys;
        std::map<const char*, QString> expected;
    } cases[] = {
        {"67 without 65 and 66",
         {{67, "Imp"}},
         {{"PhotosDirectory1", ""}, {"VideosDirectory1", ""}, {"Import1", "Imp"}}},
        {"65 and 66 without 67",
         {{65, "P"}, {66, "V"}},
         {{"PhotosDirectory1", "Photos folder"},
          {"VideosDirectory1", "Videos folder"},
          {"Import1", "Import"}}},
        {"68 without 74",
         {{68, "Nederlands"}, {69, "Français"}},
         {{"Dutch1", "Nederlands"}, {"franais1", "Français"}, {"esk1", ""}, {"rke1", ""}}},
        {"no 68",
         {{74, "Čeština"}},
         {{"Dutch1", "Dutch"}, {"esk1", "Czech"}, {"polski1", "Polish"}}},
        {"empty 14", {{14, ""}}, {{"skin11", "1"}, {"skin21", "2"}, {"skin31", "3"}, {"Skin", ""}}},
        {"14 set", {{14, "Look"}}, {{"skin31", "Look3"}}},
        {"64 empty", {}, {{"DeleteAll1", "Delete All"}, {"Delete1", ""}, {"File1", ""}}},
    };
    for (const Case& c : cases) {
        language("English", c.keys);
        TwndMain w;
        for (const auto& [name, text] : c.expected)
            EXPECT_EQ(caption(w, name), text) << c.what << ": " << name;
    }
}

TEST_F(LanguageFixture, StartUpLanguageIsMarkedByExactName) {
    language("German", {{2, "&Datei"}, {17, "&Foto"}, {21, "Foto aufnehmen"}});
    language("german", {{2, "klein"}});
    startWith("German");
    {
        TwndMain w;
        EXPECT_TRUE(w.ui().Germany1->isChecked());
        EXPECT_EQ(caption(w, "File1"), "&Datei");
        EXPECT_EQ(w.ui().PageControl1->tabText(0), "&Foto");
        EXPECT_EQ(w.ui().PhotoButton->toolTip(), "Foto aufnehmen");
        EXPECT_EQ(w.ui().Photo1->toolTip(), "Foto aufnehmen");
    }
    startWith("german");
    TwndMain w;
    EXPECT_TRUE(w.ui().English1->isChecked());
    EXPECT_FALSE(w.ui().Germany1->isChecked());
    EXPECT_EQ(caption(w, "File1"), "klein");
}

TEST_F(LanguageFixture, MissingFileLeavesOnlyBuiltInTexts) {
    startWith("Klingon");
    TwndMain w;
    EXPECT_EQ(w.values().LanguageName, "English"); // the fallback, though it is missing too
    EXPECT_EQ(caption(w, "File1"), "");
    EXPECT_EQ(w.ui().Label1->text(), "");
    EXPECT_EQ(caption(w, "Rotate1"), "&Rotate");
    EXPECT_EQ(caption(w, "Clockwise901"), "Clockwise 90°");
    EXPECT_EQ(w.ui().TimerButton->toolTip(), "Timer");
    EXPECT_EQ(caption(w, "PhotosDirectory1"), "Photos folder");
    EXPECT_EQ(caption(w, "DeleteAll1"), "Delete All");
    EXPECT_EQ(caption(w, "rke1"), "Turkish");
    EXPECT_TRUE(w.ui().English1->isChecked());
}

TEST_F(LanguageFixture, AFileThatCannotLoadFallsBackToEnglishAndEnglishIsSaved) {
    language("English", {{2, "&File"}});
    const QByteArray broken[] = {"", QByteArray("\0\x01\x02[\xff\xfe]=\n", 10),
                                 "[Resource]\n0=zero\n[Other]\n2=elsewhere\n"};
    for (const QByteArray& bytes : broken) {
        QFile f(program.path() + "/Language/Dutch.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        {
            startWith("Dutch");
            TwndMain w;
            EXPECT_EQ(w.values().LanguageName, "English");
            EXPECT_EQ(caption(w, "File1"), "&File");
            w.ui().Dutch1->trigger();
            EXPECT_EQ(w.values().LanguageName, "English");
            EXPECT_TRUE(w.ui().English1->isChecked());
            EXPECT_FALSE(w.ui().Dutch1->isChecked());
            EXPECT_EQ(caption(w, "File1"), "&File");
        }
        QFile settings(home.appDataFolder() + "settings.ini");
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_TRUE(settings.readAll().contains("Language=English\n"));
    }
}

TEST_F(LanguageFixture, ChoosingTheCheckedLanguageRereadsItsFile) {
    language("English", {{2, "&File"}});
    TwndMain w;
    language("English", {{2, "&Archive"}});
    w.ui().English1->trigger();
    EXPECT_EQ(caption(w, "File1"), "&Archive");
}

TEST_F(LanguageFixture, HintsShowNoAccessKeys) {
    language("Japanese", {{21, "写真を撮る(&P)"}, {32, "全画面(&F)"}});
    language("English", {{21, "Take a &Photo"}, {22, "Rock && Roll"}});
    TwndMain w;
    EXPECT_EQ(w.ui().PhotoButton->toolTip(), "Take a Photo");
    EXPECT_EQ(w.ui().VideoButton->toolTip(), "Rock & Roll");
    w.Japanese1Click();
    EXPECT_EQ(w.ui().PhotoButton->toolTip(), "写真を撮る");
    EXPECT_EQ(w.ui().FullscreenButton->toolTip(), "全画面");
    EXPECT_EQ(caption(w, "FullScreen1"), "全画面(&F)");
}

TEST_F(LanguageFixture, ScreenReadersReadTheLanguageOfTheTexts) {
    language("German", {{1, "Kein Gerät"},
                        {16, "&Aufnahme"},
                        {17, "&Foto"},
                        {21, "Foto aufnehmen"},
                        {22, "Video aufnehmen"},
                        {32, "&Vollbild"}});
    language("English", {{1, "No device"},
                         {16, "&Capture"},
                         {17, "&Photo"},
                         {21, "Take a Photo"},
                         {22, "Record Video"},
                         {32, "&FullScreen"}});
    startWith("German");
    TwndMain w;
    const auto read = [](QObject* control, QAccessible::Text what) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        return face ? face->text(what) : QString("(none)");
    };
    const auto photoTabName = [&] {
        QAccessibleInterface* tabs =
            QAccessible::queryAccessibleInterface(w.ui().PageControl1->tabBar());
        return tabs && tabs->childCount() > 0 ? tabs->child(0)->text(QAccessible::Name) : QString();
    };
    const auto photoItemName = [&] {
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(w.ui().Capture1);
        for (int i = 0; menu && i < menu->childCount(); ++i)
            if (menu->child(i)->object() == w.ui().Photo1)
                return menu->child(i)->text(QAccessible::Name);
        return QString();
    };
    const struct {
        const char* language;
        QAction* item;
        const char* photo;
        const char* video;
        const char* fullScreen;
        const char* notice;
        const char* tab;
    } cases[] = {
        {"German", nullptr, "Foto aufnehmen", "Video aufnehmen", "Vollbild", "Kein Gerät", "Foto"},
        {"English", w.ui().English1, "Take a Photo", "Record Video", "FullScreen", "No device",
         "Photo"},
        {"German", w.ui().Germany1, "Foto aufnehmen", "Video aufnehmen", "Vollbild", "Kein Gerät",
         "Foto"},
    };
    for (const auto& c : cases) {
        if (c.item)
            c.item->trigger();
        EXPECT_EQ(read(w.ui().PhotoButton, QAccessible::Name), QString::fromUtf8(c.photo));
        EXPECT_EQ(read(w.ui().PhotoButton, QAccessible::Description), QString::fromUtf8(c.photo));
        EXPECT_EQ(read(w.ui().VideoButton, QAccessible::Name), QString::fromUtf8(c.video));
        EXPECT_EQ(read(w.ui().FullscreenButton, QAccessible::Name),
                  QString::fromUtf8(c.fullScreen));
        EXPECT_EQ(read(w.ui().Label1, QAccessible::Name), QString::fromUtf8(c.notice));
        EXPECT_EQ(photoTabName(), QString::fromUtf8(c.tab)) << c.language;
        EXPECT_EQ(photoItemName(), QString::fromUtf8(c.tab)) << c.language;
    }
}

TEST_F(LanguageFixture, QtsOwnTextsFollowTheLanguage) {
    const auto cancel = [] {
        return QCoreApplication::translate("QPlatformTheme", "Cancel");
    };
    language("Japanese", {{2, "ファイル(&F)"}});
    language("Russian", {{2, "&Файл"}});
    language("German", {{2, "&Datei"}});
    language("czech", {{2, "&Soubor"}});
    startWith("Russian");
    {
        TwndMain w;
        EXPECT_EQ(cancel(), "Отмена");
        w.Japanese1Click();
        EXPECT_EQ(cancel(), "キャンセル");
        w.Germany1Click();
        EXPECT_EQ(cancel(), "Abbrechen");
        w.English1Click();
        EXPECT_EQ(cancel(), "Cancel");
    }
    startWith("czech");
    TwndMain w;
    EXPECT_EQ(cancel(), "Zrušit");
    w.English1Click();
}
