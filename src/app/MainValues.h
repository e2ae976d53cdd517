#pragma once

#include <QString>
#include <cstdint>

// The main window's module-wide values that the settings keep. Folder texts end with "/".
struct MainValues {
    QString ProgramFolder;
    QString AppDataFolder;
    QString PhotoFolder;
    QString VideoFolder;
    QString LanguageName;
    std::int32_t SkinNumber = 1;
};
