#pragma once

#include "i18n/WindowTexts.h"

#include <QString>
#include <vector>

// The main window's texts, and the languages of its language menu.
namespace MainWindowTexts {

const std::vector<WindowTexts::Row>& rows();

struct Language {
    const char* name;   // the language file's base name, compared with case
    const char* item;   // the object name of its language-menu item
    const char* locale; // the language's code, as Qt's own translations are named
};
// In menu order.
const std::vector<Language>& languages();
// The menu item of a language name, or null when no item has exactly that name.
const char* itemOf(const QString& languageName);
// The code of the language whose name matches in any letter case (its file is found so too),
// or empty for a language the menu does not offer.
QString localeOf(const QString& languageName);

} // namespace MainWindowTexts
