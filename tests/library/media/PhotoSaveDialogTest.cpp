#include "library/media/PhotoSaveDialog.h"

#include "i18n/Langchoice.h"
#include "library/media/ImportFilters.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(PhotoSaveDialog, OffersJpegQualityAndCompletesNamesByTheChosenType) {
    QTemporaryDir dir;
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    PhotoSaveDialog dialog(SavePreview::of(picture), 100);
    dialog.setDirectory(dir.path());

    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "JPEG File (JPG)");
    EXPECT_EQ(types->itemText(1), "Windows Bitmap (BMP)");
    auto* quality = dialog.findChild<QSpinBox*>("JpegQuality");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(dialog.jpegQuality(), 100);
    EXPECT_TRUE(dialog.findChild<QGroupBox*>("JpegOptions")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QLabel*>("Preview")->pixmap().isNull());
    EXPECT_EQ(dialog.findChild<QLabel*>("PictureSize")->text(), "640 × 480");
    EXPECT_EQ(dialog.defaultSuffix(), "jpg");

    quality->setValue(75);
    EXPECT_EQ(dialog.jpegQuality(), 75);

    // The user picks the bitmap type.
    dialog.show();
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(dialog.defaultSuffix(), "bmp");
    EXPECT_FALSE(dialog.findChild<QGroupBox*>("JpegOptions")->isEnabled());
    dialog.selectFile("shot");
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_TRUE(dialog.selectedFiles().at(0).endsWith("/shot.bmp"))
        << qPrintable(dialog.selectedFiles().at(0));
}

TEST(PhotoSaveDialog, NamesTheQualityInTheCurrentLanguage) {
    const QStringList kept = LngTable;
    const auto labels = [](const PhotoSaveDialog& dialog) {
        QStringList texts;
        for (const QLabel* label :
             dialog.findChild<QGroupBox*>("JpegOptions")->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    LngTable.clear(); // no language loaded yet
    EXPECT_EQ(labels(PhotoSaveDialog(SavePreview::of(QImage()), 80)), QStringList{"Quality"});
    LngTable = QStringList(LanguageKeyCount, QString());
    LngTable[79 - 1] = QStringLiteral("Qualität");
    EXPECT_EQ(labels(PhotoSaveDialog(SavePreview::of(QImage()), 80)), QStringList{"Qualität"});
    LngTable = kept;
}

TEST(ImportFilters, ShowTheirDescriptionsInOrder) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(ImportFilters::nameFilters());
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    const QStringList expected{
        "(*.tif;*.gif;*.jpg;*.pcx;*.bmp;;*.png;*.wmf;*.emf;*.jp2;*.j2k;*.dcx;*.psd)",
        "(*.*)",
        "TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)",
        "CompuServe Bitmap (*.gif)",
        "JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)",
        "PaintBrush (*.pcx)",
        "Windows Bitmap (*.bmp;*.dib;*.rle)",
        "Portable Network Graphics (*.png)",
        "Windows Metafile (*.wmf)",
        "Enhanced Windows Metafile (*.emf)",
        "JPEG2000 (*.jp2)",
        "JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)",
        "Photoshop PSD (*.psd)",
        "",
    };
    EXPECT_EQ(shown, expected);
}
