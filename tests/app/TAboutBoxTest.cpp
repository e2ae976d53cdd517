#include "app/TAboutBox.h"

#include "app/AboutLayout.h"
#include "app/EditionProfile.h"
#include "app/TDataM.h"
#include "i18n/Langchoice.h"
#include "support/Contrast.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

TEST(AboutLayout, OuterSizeFollowsTheLabelAndTheClientAreaLosesTheFrame) {
    AboutLayout::Parts parts;
    parts.labelPos = {38, 0};
    parts.textSize = {91, 40};
    parts.buttonSize = {75, 25};
    AboutLayout l = AboutLayout::compute(parts);
    EXPECT_EQ(l.window.width(), 137);
    EXPECT_EQ(l.button, QPoint((137 - 75) / 2, 48));
    EXPECT_EQ(l.window.height(), 48 + 25 + 50);
    EXPECT_EQ(l.client, l.window);

    // The same window with a title bar: its outer size stays, its inside shrinks.
    parts.frame = QMargins(4, 24, 4, 4);
    l = AboutLayout::compute(parts);
    EXPECT_EQ(l.window, QSize(137, 123));
    EXPECT_EQ(l.client, QSize(129, 95));
    EXPECT_EQ(l.client.height() - l.button.y() - 25, 50 - 28);
}

TEST(AboutLayout, TheLabelTakesInItsShadowTheIconAndTheTitle) {
    AboutLayout::Parts parts;
    parts.labelPos = {38, 0};
    parts.textSize = {70, 28};
    parts.shadow = 2;
    parts.iconBottom = 40;
    parts.buttonSize = {75, 25};
    AboutLayout l = AboutLayout::compute(parts);
    EXPECT_EQ(l.label, QSize(72, 40)); // as tall as the icon beside it reaches
    EXPECT_EQ(l.button.y(), 48);       // so the button lies below the icon
    EXPECT_EQ(l.window.width(), 38 + 72 + 8);

    parts.titleWidth = 200; // a title that needs a wider window widens the label
    l = AboutLayout::compute(parts);
    EXPECT_EQ(l.window.width(), 200);
    EXPECT_EQ(l.label.width(), 200 - 38 - 8);
    EXPECT_EQ(l.button.x(), (200 - 75) / 2);
}

namespace {

struct AboutFixture : ::testing::Test {
    TDataM skins;
    void SetUp() override {
        DataM = &skins;
        QDir().mkpath(shotFolder());
    }
    void TearDown() override {
        DataM = nullptr;
        qApp->setStyleSheet({});
    }
    static QString programFolder() { return qEnvironmentVariable("TAVORIN_STAGE_DIR") + "/"; }
    // Screenshots for a person to look at, beside the test's build files.
    static QString shotFolder() { return QDir::currentPath() + "/screenshots/"; }
};

// The share of the background just around the text that still contrasts with the text by the
// ratio ordinary text needs (4.5:1) once the shadow is drawn.
double readableSurroundings(TAboutBox& about) {
    QLabel* label = about.Label1;
    const QColor text = label->palette().color(label->foregroundRole());
    const QRect area = label->geometry();
    const QImage shadowed = about.grab(area).toImage();
    label->graphicsEffect()->setEnabled(false);
    const QImage plain = about.grab(area).toImage();
    label->graphicsEffect()->setEnabled(true);

    const auto isText = [&](int x, int y) {
        return Contrast::ratio(plain.pixelColor(x, y), text) < 1.5;
    };
    int around = 0;
    int readable = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            if (isText(x, y))
                continue;
            bool nearText = false;
            for (int dy = -3; dy <= 0 && !nearText; ++dy)
                for (int dx = -3; dx <= 0 && !nearText; ++dx)
                    nearText = x + dx >= 0 && y + dy >= 0 && isText(x + dx, y + dy);
            // Only the true background: the text's own smoothed edges are no surroundings.
            if (!nearText || Contrast::ratio(plain.pixelColor(x, y), text) < 4.5)
                continue;
            ++around;
            readable += Contrast::ratio(shadowed.pixelColor(x, y), text) >= 4.5;
        }
    return around ? double(readable) / around : 0;
}

} // namespace

TEST_F(AboutFixture, LaidOutForItsTextInEveryLanguageAndReadableInEverySkin) {
    EditionProfile profile;
    for (const char* language : {"English", "Japanese", "Russian"}) {
        LoadLngFile(programFolder(), language);
        for (int skin = 1; skin <= 3; ++skin) {
            skins.activateSkin(skin);
            TAboutBox about(profile);
            const QString what = QString("%1, skin %2").arg(language).arg(skin);
            EXPECT_FALSE(about.windowTitle().contains('&')) << qPrintable(what);
            EXPECT_FALSE(about.windowTitle().isEmpty()) << qPrintable(what);
            EXPECT_EQ(about.okBtn->text(), LngEntry(3)) << qPrintable(what);
            EXPECT_EQ(about.Label1->text(), "Optelia Pro\nver 1.5");
            // The title fits beside the window system's icon and buttons.
            QFont bold = about.font();
            bold.setBold(true);
            EXPECT_GE(about.width(), QFontMetrics(bold).horizontalAdvance(about.windowTitle()) + 64)
                << qPrintable(what);
            EXPECT_EQ(about.width(), 38 + about.Label1->width() + 8) << qPrintable(what);
            EXPECT_EQ(about.okBtn->y(), about.Label1->height() + 8) << qPrintable(what);
            EXPECT_FALSE(about.okBtn->geometry().intersects(about.Image1->geometry()))
                << qPrintable(what);
            EXPECT_GE(about.Label1->width(), about.Label1->sizeHint().width()) << qPrintable(what);
            EXPECT_EQ(about.height(), about.okBtn->geometry().bottom() + 1 + 50)
                << qPrintable(what);
            EXPECT_GE(readableSurroundings(about), 0.95) << qPrintable(what);

            about.show();
            about.grab().save(shotFolder() +
                              QString("about-%1-skin%2.png").arg(language).arg(skin));
        }
    }
}

TEST(TAboutBox, ShowsTheProfileTextInTheCurrentLanguage) {
    LngTable = QStringList(100, QString());
    LngTable[19] = "Ü&ber";
    LngTable[2] = "&Beenden";
    EditionProfile profile;
    TAboutBox about(profile);
    EXPECT_EQ(about.windowTitle(), "Über");
    EXPECT_EQ(about.okBtn->text(), "&Beenden");
    EXPECT_EQ(about.Label1->text(), "Optelia Pro\nver 1.5");

    profile.AboutText = "";
    TAboutBox empty(profile);
    EXPECT_EQ(empty.Label1->text(), "");
    EXPECT_EQ(empty.width(), 38 + empty.Label1->width() + 8);
    EXPECT_GE(empty.Label1->height(), 40);
}
