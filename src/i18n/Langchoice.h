#pragma once

#include <QString>
#include <QStringList>

// The texts of the current language: entry k (1 to 100) is key k of section "Resource" of the
// language file <program folder>Language/<name>.ini, or empty when the file or the key is
// missing. Only the GUI thread loads and reads it.
extern QStringList LngTable;

inline constexpr int LanguageKeyCount = 100;

// Fills LngTable from the named language's file (LanguageFile finds it, whatever the letter case
// of its name) and returns the number of entries placed, 100, or 0 when no key 1 to 100 has a
// text (the file is missing, empty, binary or holds none of them): the table then holds 100 empty
// entries and the caller falls back to English.
int LoadLngFile(const QString& programFolder, const QString& name);

// Entry k of the table (1-based, as the language files number their keys).
inline const QString& LngEntry(int key) {
    return LngTable.at(key - 1);
}

// Entry k, or empty while no table is loaded.
inline QString LngText(int key) {
    return LngTable.size() >= key ? LngEntry(key) : QString();
}
