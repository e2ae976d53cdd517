/*
 * Checks that PositionLabel draws the same pixels as a QLabel given the same text, alignment,
 * enabled state and style sheet. Each combination builds two separate dialogs through Shown, one
 * around a plain QLabel and one around a PositionLabel, and compares their grabbed images for
 * equality. The style sheet is set on the whole application, so it has to be in place before the
 * widgets are built and has to be put back at the end.
 */
#include "player/PositionLabel.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The label as a window shows it: inside a dialog, under the skin's style sheet (or none).
struct Shown {
    // Becomes the label's parent in the constructor and so deletes it; callers pass a fresh label
    // and do not delete it themselves.
    QDialog window;
    QLabel* label;
    Shown(QLabel* made, const QString& text, Qt::Alignment align, bool enabled)
        : label(made) {
        label->setParent(&window);
        label->setGeometry(3, 5, 298, 20);
        label->setAlignment(align);
        label->setText(text);
        label->setEnabled(enabled);
        window.resize(310, 40);
    }
    // grab() renders the widget into a pixmap, so the dialog need not be shown first.
    QImage image() const { return label->grab().toImage(); }
};

// An unreadable sheet gives an empty string, which would silently repeat the case without a style
// sheet; hence the assertion on sheets[1] below.
QString skin(int n) {
    QFile sheet(QStringLiteral(TAVORIN_SKINS "/skin%1.qss").arg(n));
    return sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
}

} // namespace

TEST(PositionLabel, LooksAsAPlainLabelWithEveryTextAlignmentAndSkin) {
    const QString texts[] = {
        QStringLiteral("0:01:05.040"),
        QStringLiteral("25:01:01.001"),
        QStringLiteral("frame 976 of 1000"),
        QStringLiteral("Bild 3 von 7"),
        // Texts QLabel sets otherwise: rich, with a blank at an end, beyond one glyph each.
        QStringLiteral("<b>12</b>"),
        QStringLiteral(" 12 "),
        QStringLiteral("5 ") + QChar(0x03A9),
        QString(),
    };
    const Qt::Alignment aligns[] = {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                                    Qt::AlignHCenter | Qt::AlignBottom};
    const QString sheets[] = {QString(), skin(1), skin(2), skin(3)};
    ASSERT_FALSE(sheets[1].isEmpty());
    const QString before = qApp->styleSheet();
    for (const QString& sheet : sheets) {
        qApp->setStyleSheet(sheet);
        for (const QString& text : texts)
            for (const Qt::Alignment align : aligns)
                for (const bool enabled : {true, false}) {
                    const Shown plain(new QLabel, text, align, enabled);
                    const Shown ours(new PositionLabel, text, align, enabled);
                    EXPECT_TRUE(ours.image() == plain.image())
                        << text.toStdString() << ", alignment " << int(align) << ", enabled "
                        << enabled << ", sheet " << sheet.left(40).toStdString();
                }
    }
    qApp->setStyleSheet(before);
}
