#pragma once

#include <QString>

// Where a language's file lies: <program folder>Language/<name>.ini. A name that differs from
// the file's only in letter case finds the file, as it would on the file systems the language
// files were first written for; the name with its case unchanged wins when both exist.
namespace LanguageFile {

// The file's path; when no file matches, the path of the exact name (which then is missing).
QString path(const QString& programFolder, const QString& name);

} // namespace LanguageFile
