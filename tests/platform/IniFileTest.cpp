#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct IniFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("settings.ini");

    void writeBytes(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readBytes() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const char* kSample = "; user settings\r\n"
                      "[Video]\r\n"
                      "  Width = 1280  \r\n"
                      "width=999\r\n"
                      "empty=\r\n"
                      "hex=0x5A\r\n"
                      "dollar=$ff\r\n"
                      "neg=-450\r\n"
                      "junk=abc\r\n"
                      "trail=12abc\r\n"
                      "big=99999999999\r\n"
                      "\r\n"
                      "[system]\r\n"
                      "Language=polish\r\n"
                      "[VIDEO]\r\n"
                      "height=111\r\n";

} // namespace

TEST_F(IniFixture, ReadsWithPrivateProfileRules) {
    writeBytes(kSample);
    IniFile ini(path);
    struct Case {
        const char *section, *key;
        int def, expected;
    } cases[] = {
        {"video", "WIDTH", 0, 1280}, // names ignore case, blanks trimmed, first key wins
        {"video", "hex", 0, 90},       {"video", "dollar", 0, 255},
        {"video", "neg", 0, -450},     {"video", "junk", 7, 7},
        {"video", "trail", 7, 7},      {"video", "big", 7, 7},
        {"video", "empty", 7, 7},      {"video", "missing", 7, 7},
        {"video", "height", 480, 480}, // only the first [video] section counts
        {"nosuch", "width", 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readInteger(c.section, c.key, c.def), c.expected) << c.key;

    EXPECT_EQ(ini.readString("video", "empty", "default"), "");
    EXPECT_EQ(ini.readString("video", "missing", "default"), "default");
    EXPECT_EQ(ini.readString(" System ", "language", ""), "polish");
    EXPECT_TRUE(ini.readBool("video", "hex", false));
    EXPECT_FALSE(ini.readBool("video", "junk", false));
}

TEST_F(IniFixture, ReadsUtf16AndUtf8WithBom) {
    const QString text = QStringLiteral("[Resource]\r\n1=Русский 日本語\r\n");
    QByteArray utf16("\xFF\xFE");
    for (QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    writeBytes(utf16);
    EXPECT_EQ(IniFile(path).readString("resource", "1", ""), QStringLiteral("Русский 日本語"));

    writeBytes("\xEF\xBB\xBF" + text.toUtf8());
    EXPECT_EQ(IniFile(path).readString("resource", "1", ""), QStringLiteral("Русский 日本語"));

    writeBytes("[Resource]\n1=caf\xE9\n"); // not UTF-8: read byte for character
    EXPECT_EQ(IniFile(path).readString("resource", "1", ""), QStringLiteral("café"));
}

TEST_F(IniFixture, WritesInPlaceAppendsAndKeepsOtherLines) {
    writeBytes("; keep me\n[video]\nwidth=640\n; inside\n\n[system]\nLanguage=English\n");
    IniFile ini(path);
    ini.writeInteger("VIDEO", "Width", 1600);  // in place, the file's own spelling of the key goes
    ini.writeBool("video", "Show_Date", true); // appended at the end of its section
    ini.writeString("extra", "k", "v");        // a new section at the end
    EXPECT_EQ(QString::fromUtf8(readBytes()),
              "; keep me\n[video]\nWidth=1600\n; inside\nShow_Date=1\n\n[system]\n"
              "Language=English\n[extra]\nk=v\n");
    IniFile again(path);
    EXPECT_EQ(again.readInteger("video", "width", 0), 1600);
    EXPECT_TRUE(again.readBool("video", "show_date", false));
}

TEST_F(IniFixture, QuotesHeadersWithTextAfterThemAndLoneCarriageReturns) {
    writeBytes("[video] ; the camera\r\n"
               "dir=\"/data/scope/\"\r\n"
               "single='x y'\r"
               "width=\"1280\"\r"
               "spaced = \" a b \" \n"
               "empty=\"\"\n"
               "lone=\"\n"
               "mixed=\"abc'\n"
               "inner=a\"b\"c\n"
               "[system]x\n"
               "Skin=3\n"
               "[ odd ]] tail\n"
               "k=1\n"
               "[open\n"
               "k=2\n");
    IniFile ini(path);
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"video", "dir", "/data/scope/"},
        {"video", "single", "x y"},
        {"video", "spaced", " a b "},
        {"video", "empty", ""},
        {"video", "lone", "\""},
        {"video", "mixed", "\"abc'"},
        {"video", "inner", "a\"b\"c"},
        {"system", "Skin", "3"},
        {"odd ]", "k", "1"},      // up to the last "]"
        {"[open", "k", "<none>"}, // no "]": no section, its key belongs to the one before
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "<none>"), c.expected) << c.key;
    EXPECT_EQ(ini.readInteger("video", "width", 0), 1280);
    EXPECT_EQ(ini.readInteger("system", "skin", 0), 3);
}

namespace {

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, EightBit };

QByteArray encode(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Encoding::EightBit:
        return text.toLatin1();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        break;
    }
    const bool little = encoding == Encoding::Utf16Le;
    QByteArray bytes(little ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xff), high = char(c.unicode() >> 8);
        bytes.append(little ? low : high).append(little ? high : low);
    }
    return bytes;
}

} // namespace

TEST_F(IniFixture, WritesKeepTheEncodingTheLineEndsAndEveryOtherLine) {
    const struct {
        const char* name;
        Encoding encoding;
    } encodings[] = {{"utf-8", Encoding::Utf8},
                     {"utf-8 with mark", Encoding::Utf8Bom},
                     {"utf-16le", Encoding::Utf16Le},
                     {"utf-16be", Encoding::Utf16Be},
                     {"8-bit", Encoding::EightBit}};
    for (const auto& e : encodings) {
        for (const QString nl : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE(std::string(e.name) + (nl == "\r\n" ? " crlf"
                                                : nl == "\n" ? " lf"
                                                             : " cr"));
            // A user's file: a comment, odd spacing, a line with another line end, no final end.
            const QString before = "; Müller's scope" + nl + "[video]" + nl + "  Width = 640  " +
                                   nl + "height=480\n[system]" + nl + "Language=Français";
            writeBytes(encode(before, e.encoding));
            IniFile ini(path);
            ini.writeInteger("VIDEO", "width", 1280);
            ini.writeString("video", "Show_Date", "1");
            ini.writeString("system", "Photo_Dir", " /data/ ");
            ini.writeString("new", "k", "v");
            const QString after = "; Müller's scope" + nl + "[video]" + nl + "width=1280" + nl +
                                  "height=480\nShow_Date=1" + nl + "[system]" + nl +
                                  "Language=Français" + nl + "Photo_Dir=\" /data/ \"" + nl +
                                  "[new]" + nl + "k=v" + nl;
            EXPECT_EQ(readBytes(), encode(after, e.encoding));
            IniFile again(path);
            EXPECT_EQ(again.readInteger("video", "width", 0), 1280);
            EXPECT_EQ(again.readString("system", "photo_dir", ""), " /data/ ");
            EXPECT_EQ(again.readString("system", "language", ""), "Français");
        }
    }
    // Text an 8-bit file cannot hold makes it UTF-8 with a byte-order mark.
    writeBytes("[system]\nLanguage=caf\xE9\n");
    IniFile(path).writeString("system", "Language", "Русский");
    EXPECT_EQ(readBytes(),
              "\xEF\xBB\xBF" + QStringLiteral("[system]\nLanguage=Русский\n").toUtf8());
}

TEST_F(IniFixture, FailedWriteRaisesAndLeavesFileWhole) {
    IniFile missingFolder(dir.filePath("no/such/folder/settings.ini"));
    try {
        missingFolder.writeInteger("video", "width", 1);
        FAIL() << "no error raised";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Unable to write to " + dir.filePath("no/such/folder/settings.ini"));
    }

    // A folder standing where the file should be: the write fails and memory keeps the old value.
    writeBytes("[video]\nwidth=640\n");
    IniFile ini(path);
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_THROW(ini.writeInteger("video", "width", 1280), IniWriteError);
    EXPECT_EQ(ini.readInteger("video", "width", 0), 640);
}
