#include "i18n/Langchoice.h"
#include "i18n/MainWindowTexts.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

TEST(LanguageFiles, EveryLanguageFeedsEveryKeyEnglishFeeds) {
    const QString stage = qEnvironmentVariable("TAVORIN_STAGE_DIR") + "/";
    auto setKeys = [&](const QString& name) {
        LoadLngFile(stage, name);
        QSet<int> keys;
        for (int k = 1; k <= LanguageKeyCount; ++k)
            if (!LngEntry(k).isEmpty())
                keys.insert(k);
        return keys;
    };
    const QSet<int> english = setKeys("English");
    ASSERT_GT(english.size(), 60);
    for (const auto& language : MainWindowTexts::languages()) {
        const QString name = QLatin1String(language.name);
        ASSERT_TRUE(QFile::exists(stage + "Language/" + name + ".ini")) << language.name;
        const QSet<int> keys = setKeys(name);
        for (int k : english)
            EXPECT_TRUE(keys.contains(k)) << language.name << " lacks key " << k;
        for (int k : {24, 33})
            EXPECT_FALSE(keys.contains(k)) << language.name << " sets unused key " << k;
    }
}
