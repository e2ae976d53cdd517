// Our INI reader and writer against the Windows profile functions, run under Wine: every value
// the program reads must be the one GetPrivateProfileStringW reads from the same bytes, and a
// file the program has written must still read, under Windows, as what was written.
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

struct Query {
    QString section, key;
};

struct Case {
    const char* name;
    QByteArray bytes;
    QList<Query> queries;
    // Applied with our writer before the queries: section, key, value.
    QList<std::array<QString, 3>> writes = {};
};

QByteArray utf16le(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return bytes;
}

// As the probe prints a value: printable ASCII as it is, everything else as \uXXXX.
QByteArray escaped(const QString& value) {
    QByteArray out;
    for (QChar c : value) {
        if (c.unicode() >= 32 && c.unicode() < 127 && c != u'\\')
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

const QString missing = QStringLiteral("\x01");

QList<Case> cases() {
    const QList<Query> settings{{"video", "width"},     {"video", "height"},
                                {"video", "Show_Date"}, {"system", "Photo_Dir"},
                                {"system", "Language"}, {"system", "Skin"},
                                {"system", "absent"},   {"absent", "width"}};
    return {
        {"quotes",
         "[system]\r\nPhoto_Dir=\"/data/scope/\"\r\nVideo_Dir='/v/'\r\nLanguage=  \" a \"  \r\n"
         "Skin=\"2\"\r\nA=\"\r\nB=\"x'\r\nC=\"\"\r\nD=x\"y\"\r\n",
         {{"system", "Photo_Dir"},
          {"system", "Video_Dir"},
          {"system", "Language"},
          {"system", "Skin"},
          {"system", "A"},
          {"system", "B"},
          {"system", "C"},
          {"system", "D"}}},
        {"headers",
         "[video] ; the camera\nwidth=1280\n[system]x\nSkin=3\n  [ Other ]  \nk=1\n[open\nk2=2\n"
         "[a]b]\nk3=3\n",
         {{"video", "width"},
          {"system", "Skin"},
          {"other", "k"},
          {"Other", "k2"},
          {"[open", "k2"},
          {"a]b", "k3"},
          {"a", "k3"}}},
        {"line ends", "[video]\rwidth=1\r\nheight=2\nShow_Date=3\r[system]\rSkin=4", settings},
        {"blanks and case",
         "\t[VIDEO]\t\r\n  WIDTH  =  800  "
         "\r\nwidth=900\r\n=x\r\nnoequals\r\n[video]\r\nheight=5\r\n",
         settings + QList<Query>{{"video", "noequals"}}},
        {"utf-16 written",
         utf16le("; mine\r\n[video]\r\nwidth=640\r\n[system]\r\nLanguage=Türkçe\r\n"),
         settings,
         {{"video", "width", "1280"},
          {"video", "Show_Date", "1"},
          {"system", "Photo_Dir", "/home/Łukasz/photos/"},
          {"system", "Language", "日本語"}}},
        {"utf-8 with mark written",
         "\xEF\xBB\xBF[system]\r\nLanguage=Русский\r\n",
         settings,
         {{"system", "Skin", "3"},
          {"system", "Photo_Dir", "  /spaced/  "},
          {"video", "width", "1"}}},
        {"lone cr written",
         "[video]\rwidth=640\r[system]\rSkin=1",
         settings,
         {{"system", "Skin", "2"}, {"video", "height", "\"quoted\""}, {"system", "Photo_Dir", ""}}},
    };
}

QString windowsPath(const QString& path) {
    return "Z:" + QDir::toNativeSeparators(path).replace('/', '\\');
}

} // namespace

TEST(IniUnderWindows, ValuesReadAsTheProfileFunctionsReadThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray queries;
    QList<QByteArray> ours;
    QList<QByteArray> labels;
    int n = 0;
    for (const Case& c : cases()) {
        const QString path = dir.filePath(QStringLiteral("case%1.ini").arg(n++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        IniFile writer(path);
        for (const auto& [section, key, value] : c.writes)
            writer.writeString(section, key, value);
        const IniFile reader(path);
        for (const Query& q : c.queries) {
            queries += (windowsPath(path) + '\t' + q.section + '\t' + q.key + '\n').toUtf8();
            const QString value = reader.readString(q.section, q.key, missing);
            ours << (value == missing ? QByteArray("<missing>") : escaped(value));
            labels << QByteArray(c.name) + ": [" + q.section.toUtf8() + "] " + q.key.toUtf8();
        }
        // What was written reads back, under Windows too, as it was given.
        for (const auto& [section, key, value] : c.writes)
            EXPECT_EQ(reader.readString(section, key, missing), value) << c.name;
    }
    const QString queryFile = dir.filePath("queries.txt");
    {
        QFile file(queryFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(queries);
    }
    QProcess probe;
    probe.start("bash", {INI_PROBE_RUNNER, INI_WINE64, INI_WINE_WORK, INI_PROBE_EXE, queryFile});
    ASSERT_TRUE(probe.waitForFinished(590000));
    const QByteArray err = probe.readAllStandardError();
    ASSERT_EQ(probe.exitCode(), 0) << err.toStdString();
    QList<QByteArray> windows = probe.readAllStandardOutput().split('\n');
    if (!windows.isEmpty() && windows.last().isEmpty())
        windows.removeLast();
    ASSERT_EQ(windows.size(), ours.size()) << err.toStdString();
    for (int i = 0; i < ours.size(); ++i) {
        if (windows[i].endsWith('\r'))
            windows[i].chop(1);
        EXPECT_EQ(ours[i], windows[i]) << labels[i].toStdString();
    }
}
