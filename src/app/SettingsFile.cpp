#include "app/SettingsFile.h"

#include "platform/IniFile.h"

namespace {
const QString Video = QStringLiteral("video");
const QString System = QStringLiteral("system");

// A folder left empty would become the root of the file system: it reads as absent instead.
QString folder(const IniFile& ini, const QString& key, const QString& def) {
    const QString value = ini.readString(System, key, def);
    return value.isEmpty() ? def : value;
}
} // namespace

namespace SettingsFile {

QString path(const QString& appDataFolder) {
    return appDataFolder + QStringLiteral("settings.ini");
}

Settings load(const QString& appDataFolder) {
    const IniFile ini(path(appDataFolder));
    Settings s;
    s.CaptureWidth = ini.readInteger(Video, QStringLiteral("width"), 640);
    s.CaptureHeight = ini.readInteger(Video, QStringLiteral("height"), 480);
    s.RotationAngle = ini.readInteger(Video, QStringLiteral("Angle"), 0);
    s.ShowDate = ini.readBool(Video, QStringLiteral("Show_Date"), false);
    s.RotationAngle %= 360; // the remainder keeps the sign: -450 gives -90
    s.PhotoFolder =
        folder(ini, QStringLiteral("Photo_Dir"), appDataFolder + QStringLiteral("photos"));
    s.VideoFolder =
        folder(ini, QStringLiteral("Video_Dir"), appDataFolder + QStringLiteral("videos"));
    s.LanguageName = ini.readString(System, QStringLiteral("Language"), QStringLiteral("English"));
    s.SkinNumber = ini.readInteger(System, QStringLiteral("Skin"), 1);
    return s;
}

void save(const QString& appDataFolder, const Settings& s) {
    IniFile ini(path(appDataFolder));
    ini.writeInteger(Video, QStringLiteral("width"), s.CaptureWidth);
    ini.writeInteger(Video, QStringLiteral("height"), s.CaptureHeight);
    ini.writeString(System, QStringLiteral("Language"), s.LanguageName);
    ini.writeBool(Video, QStringLiteral("Show_Date"), s.ShowDate);
    ini.writeInteger(System, QStringLiteral("Skin"), s.SkinNumber);
    ini.writeString(System, QStringLiteral("Photo_Dir"), s.PhotoFolder);
    ini.writeString(System, QStringLiteral("Video_Dir"), s.VideoFolder);
}

} // namespace SettingsFile
