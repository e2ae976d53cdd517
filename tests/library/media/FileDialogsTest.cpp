#include "library/media/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Seen {
    QString folder;
    QString name;
};

// Runs a dialog of FileDialogs and, once it is on screen, notes where it opened and the name it
// proposes, then lets answer close it.
template <typename Run> Seen look(Run run, const std::function<void(QFileDialog*)>& answer) {
    Seen seen;
    std::function<void()> poll = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, poll);
            return;
        }
        seen.folder = dialog->directory().absolutePath();
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            seen.name = name->text();
        answer(dialog);
    };
    QTimer::singleShot(0, poll);
    run();
    return seen;
}

const auto cancel = [](QFileDialog* dialog) {
    dialog->reject();
};

} // namespace

TEST(FileDialogs, OpenWhereTheUserWorksWithTheNameProposed) {
    QTemporaryDir dir;
    const QString photos = dir.path() + "/photos";
    const QString videos = dir.path() + "/videos";
    QDir().mkpath(photos + "/older");
    QDir().mkpath(videos);
    FileDialogs dialogs;

    Seen seen = look([&] { dialogs.importFile(nullptr, photos + "/"); }, cancel);
    EXPECT_EQ(seen.folder, photos);

    seen = look([&] { dialogs.chooseFolder(nullptr, videos + "/"); }, cancel);
    EXPECT_EQ(seen.folder, videos);

    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    seen = look(
        [&] {
            dialogs.savePhoto(nullptr, SavePreview::of(picture), 100, photos + "/2612151233291.jpg",
                              MediaDialogs::Overwrite::Replace);
        },
        cancel);
    EXPECT_EQ(seen.folder, photos);
    EXPECT_EQ(seen.name, "2612151233291.jpg");

    seen = look([&] { dialogs.saveVideo(nullptr, videos + "/20261215123329.avi"); }, cancel);
    EXPECT_EQ(seen.folder, videos);
    EXPECT_EQ(seen.name, "20261215123329.avi");
}

TEST(FileDialogs, ChoosingAtOnceKeepsTheCurrentFolder) {
    QTemporaryDir dir;
    const QString photos = dir.path() + "/photos";
    QDir().mkpath(photos + "/older");
    FileDialogs dialogs;
    QString chosen;
    look([&] { chosen = dialogs.chooseFolder(nullptr, photos + "/"); },
         [](QFileDialog* dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
    EXPECT_EQ(QDir(chosen).absolutePath(), photos);
}
