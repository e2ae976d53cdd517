#include "app/EditionProfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds profile files field by field.
class ProfileBytes {
public:
    ProfileBytes& text(const QString& s, bool terminator = true) {
        QByteArray utf16;
        for (QChar c : s) {
            utf16.append(char(c.unicode() & 0xFF));
            utf16.append(char(c.unicode() >> 8));
        }
        if (terminator)
            utf16.append(2, '\0');
        return count(std::int32_t(utf16.size())).raw(utf16);
    }
    ProfileBytes& count(std::int32_t v) { return pod(v); }
    ProfileBytes& byte(std::uint8_t v) { return pod(v); }
    ProfileBytes& real(double v) { return pod(v); }
    ProfileBytes& raw(const QByteArray& b) {
        bytes.append(b);
        return *this;
    }
    template <typename T> ProfileBytes& pod(T v) {
        return raw(QByteArray(reinterpret_cast<const char*>(&v), sizeof v));
    }
    QByteArray bytes;
};

ProfileBytes wholeProfile() {
    ProfileBytes p;
    p.text("300x")
        .text("Microscope Pro")
        .text("Line one\nLine two")
        .text("art/splash.png")
        .text("");
    p.count(2).byte(0).real(1.0).real(2.0).real(3.0).real(4.0);
    p.count(3).text("640*480 (VGA)").text("1600*1200").text("2592*1944");
    return p;
}

struct ProfileFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("config.dat");
    EditionProfile profile;
    int read(const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        return ReadProfile(path, profile);
    }
};

} // namespace

TEST_F(ProfileFixture, WholeProfileFillsEveryField) {
    EXPECT_EQ(read(wholeProfile().bytes), 1);
    EXPECT_EQ(profile.ModelText, "300x");
    EXPECT_EQ(profile.WindowCaption, "Microscope Pro");
    EXPECT_EQ(profile.AboutText, "Line one\nLine two");
    EXPECT_EQ(profile.SplashPicture, "art/splash.png");
    EXPECT_EQ(profile.DeviceSelection, 2); // the integer comes before the flag in the file
    EXPECT_FALSE(profile.ShowAnnotationBar);
    EXPECT_EQ(profile.CalibBase, 1.0);
    EXPECT_EQ(profile.CalibOffset, 4.0);
    EXPECT_EQ(profile.Resolutions, QStringList({"640*480 (VGA)", "1600*1200", "2592*1944"}));
}

TEST_F(ProfileFixture, MissingFileChangesNothing) {
    EXPECT_EQ(ReadProfile(dir.filePath("absent.dat"), profile), 0);
    EXPECT_EQ(profile.AboutText, "Optelia Pro\nver 1.5");
    EXPECT_EQ(profile.Resolutions, QStringList({"320*240", "640*480"}));
    EXPECT_EQ(profile.DeviceSelection, 1);
}

TEST_F(ProfileFixture, ShortFilesKeepWhatCannotBeRead) {
    const QByteArray whole = wholeProfile().bytes;
    // Cut inside the third text's count: it becomes empty, everything after keeps its default.
    const qsizetype thirdCount = 4 + 10 + 4 + 30;
    EXPECT_EQ(read(whole.left(thirdCount + 2)), 1);
    EXPECT_EQ(profile.WindowCaption, "Microscope Pro");
    EXPECT_EQ(profile.AboutText, "");
    EXPECT_EQ(profile.DeviceSelection, 1);
    EXPECT_EQ(profile.CalibTop, 27.5);
    EXPECT_TRUE(profile.Resolutions.isEmpty()); // the file ends before the count

    profile = {};
    ProfileBytes p;
    p.text("a").text("b").text("c").text("d").text("e").count(1).byte(1);
    p.real(1).real(2).real(3).real(4).count(0);
    EXPECT_EQ(read(p.bytes), 1);
    EXPECT_TRUE(profile.Resolutions.isEmpty());

    // A huge count with only one text behind it stops at the end of the file.
    ProfileBytes huge;
    huge.text("a").text("b").text("c").text("d").text("e").count(1).byte(1);
    huge.real(1).real(2).real(3).real(4).count(0x7FFFFFFF).text("320*240");
    EXPECT_EQ(read(huge.bytes), 1);
    EXPECT_EQ(profile.Resolutions, QStringList({"320*240"}));
}

TEST_F(ProfileFixture, AMillionSizesGiveSixtyFourEntriesWithoutEmptyOnes) {
    ProfileBytes p;
    p.text("a").text("b").text("c").text("d").text("e").count(1).byte(1);
    p.real(1).real(2).real(3).real(4).count(1000000);
    p.text("").text("640*480");
    for (int i = 2; i < 1000000; ++i)
        p.text(i % 2 ? QString() : QStringLiteral("%1*%1").arg(i));
    EXPECT_EQ(read(p.bytes), 1);
    ASSERT_EQ(profile.Resolutions.size(), 64);
    EXPECT_EQ(profile.Resolutions.first(), "640*480");
    EXPECT_EQ(profile.Resolutions.last(), "126*126");
    EXPECT_EQ(profile.Resolutions.count(QString()), 0);
    EXPECT_EQ(profile.ModelText, "a"); // the rest of the profile is read as usual
}

TEST_F(ProfileFixture, InvalidCountedTexts) {
    struct Case {
        const char* what;
        QByteArray caption; // the second field, written raw
        bool rejected;
        QString expectedCaption;
    } cases[] = {
        {"negative length", ProfileBytes().count(-2).bytes, true, ""},
        {"length over 1024", ProfileBytes().count(1026).raw(QByteArray(1026, 'a')).bytes, true, ""},
        {"exactly 1024", ProfileBytes().count(1024).raw(QByteArray(1024, 'A')).bytes, false,
         QString(512, QChar(0x4141))},
        {"no zero code unit", ProfileBytes().text("Cut", false).bytes, false, "Cut"},
        {"text after the zero", ProfileBytes().count(8).raw(QByteArray("H\0i\0\0\0x\0", 8)).bytes,
         false, "Hi"},
        {"odd length", ProfileBytes().count(3).raw(QByteArray("O\0k", 3)).bytes, false, "O"},
    };
    for (const Case& c : cases) {
        profile = {};
        ProfileBytes p;
        p.text("model").raw(c.caption).text("about").text("").text("");
        p.count(0).byte(1).real(5).real(5).real(2).real(2).count(1).text("800*600");
        EXPECT_EQ(read(p.bytes), 1) << c.what;
        if (c.rejected) {
            EXPECT_EQ(profile.ModelText, "200x") << c.what;
            EXPECT_EQ(profile.DeviceSelection, 1) << c.what;
            EXPECT_EQ(profile.Resolutions, QStringList({"320*240", "640*480"})) << c.what;
            EXPECT_EQ(profile.CalibBase, 6.0) << c.what;
        } else {
            EXPECT_EQ(profile.WindowCaption, c.expectedCaption) << c.what;
            EXPECT_EQ(profile.AboutText, "about") << c.what;
            EXPECT_EQ(profile.Resolutions, QStringList({"800*600"})) << c.what;
        }
    }
}

TEST_F(ProfileFixture, CalibrationPairsAreFixedUp) {
    struct Case {
        double base, top, span, offset;
        double eBase, eTop, eSpan, eOffset;
    } cases[] = {
        {5.0, 5.0, 200.0, 36.0, 0.0, 1.0, 200.0, 36.0},
        {6.0, 27.5, 2.0, 2.0, 6.0, 27.5, 1.0, 0.0},
        {3.0, 3.0, 7.0, 7.0, 0.0, 1.0, 1.0, 0.0},
        {1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0}, // equal only across pairs: untouched
    };
    for (const Case& c : cases) {
        profile = {};
        ProfileBytes p;
        p.text("").text("").text("").text("").text("").count(1).byte(1);
        p.real(c.base).real(c.top).real(c.span).real(c.offset).count(0);
        read(p.bytes);
        EXPECT_EQ(profile.CalibBase, c.eBase);
        EXPECT_EQ(profile.CalibTop, c.eTop);
        EXPECT_EQ(profile.CalibSpan, c.eSpan);
        EXPECT_EQ(profile.CalibOffset, c.eOffset);
    }
}
