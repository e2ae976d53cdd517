#include "app/TAboutBox.h"

#include "app/AboutLayout.h"
#include "app/EditionProfile.h"
#include "i18n/Langchoice.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(AboutLayout, WindowGrowsWithTheLabel) {
    const AboutLayout l = AboutLayout::compute({38, 0}, {91, 40}, {75, 25});
    EXPECT_EQ(l.window.width(), 137);
    EXPECT_EQ(l.button, QPoint((137 - 75) / 2, 48));
    EXPECT_EQ(l.window.height(), 48 + 25 + 50);
}

TEST(TAboutBox, ShowsTheProfileTextInTheCurrentLanguage) {
    LngTable = QStringList(100, QString());
    LngTable[19] = "Über";
    LngTable[2] = "&Beenden";
    EditionProfile profile;
    TAboutBox about(profile);
    EXPECT_EQ(about.windowTitle(), "Über");
    EXPECT_EQ(about.okBtn->text(), "&Beenden");
    EXPECT_EQ(about.Label1->text(), "Optelia Pro\nver 1.5");
    EXPECT_EQ(about.width(), 38 + about.Label1->width() + 8);
    EXPECT_EQ(about.okBtn->y(), about.Label1->height() + 8);

    profile.AboutText = "";
    TAboutBox empty(profile);
    EXPECT_EQ(empty.Label1->text(), "");
    EXPECT_EQ(empty.width(), 38 + empty.Label1->width() + 8);
}
