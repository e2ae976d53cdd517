#include "platform/text/LabelGlyphs.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Labels as measurements and clocks write them, texts whose pairs kern or that begin and end with
// blanks, and texts that are not set one glyph a character: a soft hyphen, a ligature, a
// character beyond Latin-1, a tab.
const QString texts[] = {
    QStringLiteral("2.02 mm"),
    QStringLiteral("0.00 pixels"),
    QStringLiteral("-12.57 microns"),
    QStringLiteral("1234567.89 inches"),
    QStringLiteral("r= 3.14 km"),
    QStringLiteral("S= 12.00 cm^2"),
    QStringLiteral("C= 9.99 mt"),
    QStringLiteral("45.00") + QChar(0x00B0),
    QStringLiteral("Type r. -o kev"),
    QStringLiteral(" 12  "),
    QStringLiteral("a") + QChar(0x00AD) + QStringLiteral("b"),
    QStringLiteral("fine flat"),
    QStringLiteral("5 ") + QChar(0x03A9),
    QStringLiteral("1\t2"),
    QString(),
};

// The painter's scale and where a label's baseline starts, in the painter's units: the view at
// Fit, at 100 % on and off the pixel grid, enlarged, and partly outside the picture.
struct Placement {
    qreal scale;
    QPointF at;
};
const Placement placements[] = {
    {0.2742, QPointF(33.33, 250.1)}, {1, QPointF(10, 40)},         {1, QPointF(10.3, 40.71)},
    {2.5, QPointF(3.1, 25.6)},       {0.75, QPointF(-20.4, 90.2)}, {0.5, QPointF(-3.999, 80)},
};

// A label painted antialiased, in red over grey, as labels drawn over a picture are.
QImage painted(const Placement& where, const std::function<void(QPainter&)>& paint) {
    QImage image(700, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(90, 90, 90));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(where.scale, where.scale);
    painter.setPen(Qt::red);
    paint(painter);
    return image;
}

QFont labelFont(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TEST(LabelGlyphs, LabelsLookAndMeasureAsDrawTextSetsThemAtEveryScaleAndPlace) {
    for (const int pixels : {12, 49}) {
        const QFont font = labelFont(pixels);
        const std::shared_ptr<LabelGlyphs> table = LabelGlyphs::of(font);
        EXPECT_EQ(table->ascent(), QFontMetricsF(font).ascent());
        EXPECT_EQ(table->lineHeight(), QFontMetricsF(font).height());
        for (const QString& text : texts) {
            const LabelGlyphs::Line line = table->layOut(text, font);
            EXPECT_EQ(line.width, QFontMetricsF(font).horizontalAdvance(text))
                << text.toStdString();
            for (const Placement& where : placements) {
                const QImage expected = painted(where, [&](QPainter& p) {
                    p.setFont(font);
                    p.drawText(where.at, text);
                });
                const QImage drawn = painted(
                    where, [&](QPainter& p) { LabelGlyphs::draw(&p, where.at, line, font); });
                EXPECT_TRUE(drawn == expected)
                    << text.toStdString() << " at " << pixels << " px, scale " << where.scale
                    << ", x " << where.at.x();
            }
        }
    }
}

TEST(LabelGlyphs, LabelsAreSetFromGlyphsAndOnlyOtherTextsLeftToDrawText) {
    const QFont font = labelFont(49);
    const std::shared_ptr<LabelGlyphs> table = LabelGlyphs::of(font);
    EXPECT_EQ(LabelGlyphs::of(labelFont(49)), table); // one table for equal fonts
    EXPECT_NE(LabelGlyphs::of(labelFont(50)), table);
    for (const QString& label :
         {QStringLiteral("2.02 mm"), QStringLiteral("-0.51 pixels"),
          QStringLiteral("S= 12.00 cm^2"), QStringLiteral("9") + QChar(0xB0)}) {
        const LabelGlyphs::Line line = table->layOut(label, font);
        EXPECT_TRUE(line.text.isEmpty()) << label.toStdString();
        EXPECT_EQ(line.glyphs.size(), label.size()) << label.toStdString();
    }
    for (const QString& other : {QStringLiteral("5 ") + QChar(0x03A9), QStringLiteral("1\t2")})
        EXPECT_EQ(table->layOut(other, font).text, other);
}

TEST(LabelGlyphs, ThreadsDrawingAtOnceWithTheirOwnFontsDrawWhatOneThreadDraws) {
    const Placement where{0.2742, QPointF(33.33, 250.1)};
    const QFont font = labelFont(49);
    std::vector<QImage> expected;
    for (const QString& text : texts)
        expected.push_back(painted(where, [&](QPainter& p) {
            p.setFont(font);
            p.drawText(where.at, text);
        }));
    const std::shared_ptr<LabelGlyphs> table = LabelGlyphs::of(font);
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            const QFont own = labelFont(49);
            for (int round = 0; round < 5; ++round)
                for (size_t i = 0; i < std::size(texts); ++i) {
                    const LabelGlyphs::Line line = table->layOut(texts[i], own);
                    const QImage drawn = painted(
                        where, [&](QPainter& p) { LabelGlyphs::draw(&p, where.at, line, own); });
                    wrong[t] += drawn != expected[i];
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}
