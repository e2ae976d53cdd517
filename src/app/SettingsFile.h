#pragma once

#include <QString>
#include <cstdint>

// The user's choices kept between runs, as "settings.ini" in the per-user data folder holds
// them: section "video" (width, height, Angle, Show_Date) and "system" (Photo_Dir, Video_Dir,
// Language, Skin).
struct Settings {
    std::int32_t CaptureWidth = 640;
    std::int32_t CaptureHeight = 480;
    std::int32_t RotationAngle = 0; // read, reduced to (-360, 360), never written
    bool ShowDate = false;
    QString PhotoFolder;
    QString VideoFolder;
    QString LanguageName = QStringLiteral("English");
    std::int32_t SkinNumber = 1;
};

namespace SettingsFile {

// The settings file inside the per-user data folder (which may be empty: then a bare name).
QString path(const QString& appDataFolder);

// Reads every key; a missing file, section or key, or a value that is no number where one is
// expected, gives that key's default. The folders default to appDataFolder + "photos" and
// + "videos", also when the file names an empty one. No value is range-checked here.
Settings load(const QString& appDataFolder);

// Writes width, height, Language, Show_Date, Skin, Photo_Dir and Video_Dir, in that order, each
// at once. A failed write throws IniWriteError and the keys after it are not written.
void save(const QString& appDataFolder, const Settings& settings);

} // namespace SettingsFile
