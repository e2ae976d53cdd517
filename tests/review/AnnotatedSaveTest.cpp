/*
 * Presses the Save button of a review window and checks the file written, the errors reported and
 * that the photo list stays as it was. SaveRig builds the window on a temporary library whose
 * dialogs give a prepared answer, and CollectedErrors has to be in place before the click to catch
 * the messages. The last test runs the real save dialog instead, with a timer playing the user
 * because the call does not return until the dialog closes.
 */
#include "TestObjects.h"
#include "library/media/FileDialogs.h"
#include "library/media/MediaRig.h"
#include "platform/ErrorReporter.h"
#include "review/TPrvWnd.h"
#include "review/view/ReviewScene.h"
#include "review/view/ReviewView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects what would go to the standard error box.
struct CollectedErrors {
    // Declared before previous, whose initialiser installs a handler that appends to this list.
    // The handler holds the address of this object, so the object must stay where it was made
    // until its destructor puts the earlier handler back.
    QStringList messages;
    ErrorReporter::Handler previous =
        ErrorReporter::setHandler([this](const QString& m) { messages << m; });
    ~CollectedErrors() { ErrorReporter::setHandler(previous); }
};

// A review window opened on the first of two listed photos, zoomed to 25 %, with a red and a
// blue mark drawn on it.
struct SaveRig {
    // Members are built in this order: the photos need media, and photoBytes needs the path in
    // photo. The window comes after media and so is destroyed before it, which matters because it
    // is handed pointers to the library's commands and dialogs.
    MediaRig media;
    QString photo = media.addPhoto("specimen", QSize(800, 600), QColor(200, 200, 200));
    QString other = media.addPhoto("other");
    QByteArray photoBytes = contents(photo);
    std::unique_ptr<TPrvWnd> window;
    QString out = media.dir.path() + "/out/";

    SaveRig() {
        QDir().mkpath(out);
        // Must run before the preview's picture is read in the next statement, since it is what
        // brings the first photo into the preview.
        media.library->preview().MView1MouseMove(0);
        ReviewHandover given = handoverOf(media.library->preview().picture());
        given.commands = &media.library->commands();
        given.dialogs = &media.library->dialogs();
        window = std::make_unique<TPrvWnd>(given);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // At 25 % the 800 × 600 picture is shown at 200 × 150, so a save that took its size from
        // the view would be noticed.
        window->ui().ImageView->setZoom(25);
        window->scene().addObject(std::make_unique<Mark>(QRectF(100, 100, 60, 40), Qt::red));
        window->scene().addObject(std::make_unique<Mark>(QRectF(600, 450, 50, 50), Qt::blue));
    }

    void saveAs(const QString& path, int quality = 80) {
        // Set before the click, because the answer is asked for while the click is being handled.
        media.dialogs->photoAnswer = MediaDialogs::PhotoTarget{path, quality};
        QTest::mouseClick(window->ui().SaveBtn, Qt::LeftButton);
    }

    // Nothing changed in the photo list or the photo.
    void expectListUntouched() {
        EXPECT_EQ(media.fileNames(media.MView1), QStringList({"specimen.jpg", "other.jpg"}));
        EXPECT_EQ(contents(photo), photoBytes);
        EXPECT_TRUE(window->isVisible());
        // The two marks from the constructor: saving must neither remove them from the scene nor
        // flatten them into its picture.
        EXPECT_EQ(window->scene().objects().size(), 2u);
    }
};

// Compares red, green and blue separately, each within slack, and ignores alpha.
bool near(QColor a, QColor b, int slack) {
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}

// The mean difference of two pictures of one size over every channel of every pixel.
double meanDifference(const QImage& one, const QImage& other) {
    // 255 is the largest mean possible, so pictures of different sizes fail any smaller limit.
    if (one.size() != other.size())
        return 255;
    long long sum = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb p = one.pixel(x, y), q = other.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Averaged over three channels: in a picture of 2 × 1 pixels, one channel off by 6 gives 6 /
    // (3 × 2 × 1) = 1. The pictures need at least one pixel, or the divisor is zero.
    return double(sum) / (3.0 * one.width() * one.height());
}

} // namespace

TEST(AnnotatedSave, WritesThePictureWithItsObjectsAtFullSizeWhateverTheZoom) {
    struct Case {
        const char* name;
        int quality;
        const char* magickFormat; // as ImageMagick names what it reads
        int slack;                // lossy formats differ a little from what was drawn
    };
    // A slack of 0 marks the lossless formats and also switches on the comparison of the whole
    // picture further down. The quality of 55 differs from the 80 offered, which shows that the
    // dialog's answer is what gets written.
    const Case cases[] = {
        {"a.bmp", 80, "BMP", 0}, {"b.jpg", 80, "JPEG", 12}, {"c.jpeg", 55, "JPEG", 16},
        {"d.png", 80, "PNG", 0}, {"e.tif", 80, "TIFF", 0},
    };
    // Empty when ImageMagick is not installed; the checks that need it are then left out and the
    // rest still run.
    const QString identify = QStandardPaths::findExecutable("identify");
    for (const Case& c : cases) {
        SaveRig rig;
        const QImage expected = rig.window->scene().renderWithObjects();
        const QString path = rig.out + c.name;
        CollectedErrors errors;
        rig.saveAs(path, c.quality);
        EXPECT_TRUE(errors.messages.isEmpty()) << qPrintable(errors.messages.join('\n'));
        EXPECT_EQ(rig.media.dialogs->qualityOffered, 80);
        EXPECT_EQ(rig.media.dialogs->overwriteOffered, MediaDialogs::Overwrite::Ask);
        EXPECT_EQ(rig.media.dialogs->proposed, rig.media.PhotoFolder + "specimen.jpg");
        // The dialog previews what is saved, reduced to fit its box.
        const SavePreview& preview = rig.media.dialogs->photoPreview;
        EXPECT_EQ(preview.size, QSize(800, 600));
        ASSERT_TRUE(preview.reduced);
        const QImage reduced = preview.reduced(QSize(216, 161));
        // Height is the tighter limit: 161 / 600 × 800 = 214.67, cut to 214. Fitting the width of
        // 216 would need 162 rows, one too many.
        EXPECT_EQ(reduced.size(), QSize(214, 161));
        EXPECT_LE(meanDifference(reduced, expected.scaled(reduced.size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation)),
                  1.0);

        const QImage written(path);
        ASSERT_EQ(written.size(), QSize(800, 600)) << c.name;
        // The middle of the red mark, then the middle of the blue one, then a point outside both
        // that must still show the photo.
        EXPECT_TRUE(near(written.pixelColor(130, 120), Qt::red, c.slack)) << c.name;
        EXPECT_TRUE(near(written.pixelColor(625, 475), Qt::blue, c.slack)) << c.name;
        EXPECT_TRUE(near(written.pixelColor(400, 300),
                         rig.window->scene().picture().pixelColor(400, 300), c.slack))
            << c.name;
        if (c.slack == 0) {
            // Converted first, since the reader may choose another pixel format for the same
            // colours.
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected) << c.name;
        }
        if (!identify.isEmpty()) {
            // The format string yields four words: format, width, height and quality. The quality
            // is compared for JPEG alone.
            const QList<QByteArray> facts =
                runTool(identify, {"-format", "%m %w %h %Q", path}).trimmed().split(' ');
            ASSERT_EQ(facts.size(), 4) << c.name;
            // A prefix is enough, so a longer name such as BMP3 passes for BMP.
            EXPECT_TRUE(facts[0].startsWith(c.magickFormat)) << facts[0].constData();
            EXPECT_EQ(facts[1] + "x" + facts[2], "800x600");
            if (facts[0] == "JPEG") {
                EXPECT_EQ(facts[3], QByteArray::number(c.quality)) << c.name;
            }
        }
        rig.expectListUntouched();
        EXPECT_EQ(QDir(rig.out).entryList(QDir::Files), QStringList{c.name}); // no leftovers
    }
}

TEST(AnnotatedSave, ReportsWhatCannotBeWrittenAndLeavesNoFile) {
    struct Case {
        const char* what;
        QString path; // under the rig's output folder
    };
    // In the second case only the last suffix counts: the "jpg" in the middle does not make it a
    // JPEG.
    const Case cases[] = {
        {"unknown extension", "picture.xyz"},
        {"no extension writer", "picture.jpg.unknown"},
        {"missing folder", "missing/picture.jpg"},
        {"a file where a folder should be", "blocker/picture.bmp"},
    };
    for (const Case& c : cases) {
        SaveRig rig;
        // A plain file in the place where the last case expects a folder. It is made for every
        // case, so it is the one name the folder may hold afterwards.
        QFile blocker(rig.out + "blocker");
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        CollectedErrors errors;
        const QString path = rig.out + c.path;
        rig.saveAs(path);
        ASSERT_EQ(errors.messages.size(), 1) << c.what;
        EXPECT_TRUE(errors.messages[0].contains(QDir::toNativeSeparators(path)))
            << qPrintable(errors.messages[0]);
        EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
        // Hidden files are listed too, so a temporary file left behind under a dotted name is
        // found.
        EXPECT_EQ(QDir(rig.out).entryList(QDir::Files | QDir::Hidden), QStringList{"blocker"})
            << c.what;
        rig.expectListUntouched();
    }
}

TEST(AnnotatedSave, ReportsAFolderWithoutWritePermission) {
    // Root can write whatever the mode bits say, so the save would succeed and the test would
    // prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    SaveRig rig;
    // Read and execute without write: the folder can still be entered and listed, but no file can
    // be created in it.
    QFile::setPermissions(rig.out, QFile::ReadOwner | QFile::ExeOwner);
    CollectedErrors errors;
    rig.saveAs(rig.out + "locked.jpg");
    // Given back before the checks, so that the temporary folder can be removed even when one of
    // them fails.
    QFile::setPermissions(rig.out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(QDir(rig.out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(AnnotatedSave, ACancelledDialogWritesNothing) {
    SaveRig rig;
    // An empty answer stands for a cancelled dialog.
    rig.media.dialogs->photoAnswer.reset();
    CollectedErrors errors;
    QTest::mouseClick(rig.window->ui().SaveBtn, Qt::LeftButton);
    // Shows that the click did reach the dialog; otherwise the empty folder below would prove
    // nothing.
    EXPECT_EQ(rig.media.dialogs->asked, 1);
    EXPECT_TRUE(errors.messages.isEmpty());
    EXPECT_TRUE(QDir(rig.out).entryList(QDir::Files).isEmpty());
}

TEST(AnnotatedSave, TheSaveDialogAsksBeforeReplacingAFileAndOffersTheQualityItWrites) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("photo.jpg");
    QFile file(existing);
    file.open(QIODevice::WriteOnly);
    file.write("the original");
    file.close();
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::gray);

    for (const auto overwrite : {MediaDialogs::Overwrite::Ask, MediaDialogs::Overwrite::Replace}) {
        // Both start at values that mean "not seen": an empty question if no box appeared, and 0
        // if the quality field was never read.
        QString question;
        int quality = 0;
        // Drives the dialogs as a user does: names the existing file, then says no to replacing.
        QTimer driver;
        driver.setInterval(20);
        // Ticks inside savePhoto and deals with whichever dialog is on top. With Ask, one tick
        // names the file, a later one answers No to the question, and the next finds the file
        // dialog already named and cancels it. With Replace, the first step is enough.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                question = box->text();
                // A box without a No button is dismissed, so the test cannot hang on it.
                box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click()
                                             : box->reject();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                // The mark left on the first visit. Seeing it again means the dialog stayed open
                // after the No, and without this branch the file would be named and refused
                // without end.
                if (dialog->property("named").toBool()) {
                    dialog->reject();
                    return;
                }
                dialog->setProperty("named", true);
                quality = dialog->findChild<QSpinBox*>("JpegQuality")->value();
                dialog->setDirectory(dir.path());
                // Typed, as a user does: the file list fills in the background.
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("photo.jpg");
                // Queued so that this slot returns before accept runs: accept may open the
                // question box and wait there, and the timer has to tick again to answer it.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        driver.start();
        FileDialogs dialogs;
        const auto target = dialogs.savePhoto(nullptr, SavePreview::of(picture), 80, QString(), overwrite);
        driver.stop();
        EXPECT_EQ(quality, 80);
        if (overwrite == MediaDialogs::Overwrite::Ask) {
            EXPECT_TRUE(question.contains("photo.jpg")) << qPrintable(question);
            EXPECT_FALSE(target.has_value()); // said no, then cancelled
        } else {
            EXPECT_TRUE(question.isEmpty());
            ASSERT_TRUE(target.has_value());
            EXPECT_EQ(target->path, existing);
        }
        // Holds for both modes, because the dialog only returns a target and leaves the writing to
        // its caller.
        EXPECT_EQ(contents(existing), "the original");
    }
}
