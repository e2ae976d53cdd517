#pragma once

#include <QString>

// Qt's own texts (file, colour and font dialogs, message box buttons, edit menus) in the
// program's language, from the toolkit's translations "qtbase_<code>.qm" that the system
// installs. One set is installed at a time.
namespace ToolkitLanguage {

// Installs the translations of the named language in place of the previous ones. English, a
// language the menu does not offer, or one whose translations are not installed leave Qt's
// texts in English; false then, except for English.
bool apply(const QString& languageName);

} // namespace ToolkitLanguage
