/*
 * Checks which picture the splash window shows: the built-in one, Splash.bmp in the program
 * folder, or the one named in the profile, in rising order of preference. Each call of shown()
 * builds a new splash window from the current folder and profile, so a test changes either one and
 * asks again. Error messages are collected in a list, which tells a silent fallback from a
 * reported one.
 */
#include "app/TSplashWnd.h"

#include "app/EditionProfile.h"
#include "platform/ErrorReporter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SplashFixture : ::testing::Test {
    QTemporaryDir dir;
    // Initialised from dir, so it has to stay declared after it.
    QString folder = dir.path() + "/";
    EditionProfile profile;
    QStringList errors;
    ErrorReporter::Handler saved;

    void SetUp() override {
        // The handler captures the fixture, so TearDown must put the saved one back before the
        // fixture is gone.
        saved = ErrorReporter::setHandler([this](const QString& m) { errors << m; });
    }
    void TearDown() override { ErrorReporter::setHandler(saved); }

    void picture(const QString& name, QSize size, const char* format) {
        QDir().mkpath(QFileInfo(folder + name).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder + name, format));
    }
    QSize shown() {
        TSplashWnd splash(folder, profile);
        // The window is 4 pixels larger than its picture each way: 300 x 200 gives 304 x 204.
        EXPECT_EQ(splash.size(), splash.Image1->pixmap().size() + QSize(4, 4));
        return splash.Image1->pixmap().size();
    }
};

} // namespace

TEST_F(SplashFixture, PictureChoice) {
    EXPECT_EQ(shown(), QSize(400, 320)); // built in

    picture("Splash.bmp", {300, 200}, "BMP");
    EXPECT_EQ(shown(), QSize(300, 200));

    profile.SplashPicture = "missing.png"; // ignored without a message
    EXPECT_EQ(shown(), QSize(300, 200));

    picture("brand/own.png", {120, 90}, "PNG");
    profile.SplashPicture = "brand/own.png"; // a sub-folder of the program folder, and it wins
    EXPECT_EQ(shown(), QSize(120, 90));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SplashFixture, UnreadablePictureIsReportedAndTheEarlierOneStays) {
    picture("Splash.bmp", {300, 200}, "BMP");
    QFile broken(folder + "broken.png");
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    broken.close();
    profile.SplashPicture = "broken.png";
    EXPECT_EQ(shown(), QSize(300, 200));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("broken.png"));
}

TEST_F(SplashFixture, APipeOrADeviceNamedAsThePictureIsPassedBy) {
    picture("brand/own.png", {120, 90}, "PNG");
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "Splash.bmp").constData(), 0600), 0);
    // A read of /dev/zero never reaches an end, so the link must be passed by without loading it.
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "zero.png"));
    // Opening a pipe without a writer would wait for ever: a few seconds end the test instead.
    alarm(20);
    EXPECT_EQ(shown(), QSize(400, 320));
    profile.SplashPicture = "zero.png";
    EXPECT_EQ(shown(), QSize(400, 320));
    profile.SplashPicture = "Splash.bmp";
    EXPECT_EQ(shown(), QSize(400, 320));
    alarm(0);
    EXPECT_TRUE(errors.isEmpty());
}
