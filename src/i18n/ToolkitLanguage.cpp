#include "i18n/ToolkitLanguage.h"

#include "i18n/MainWindowTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace ToolkitLanguage {

namespace {
// Owned by the application, so it goes with it.
QPointer<QTranslator> installed;
QString installedLocale;
} // namespace

bool apply(const QString& languageName) {
    const QString locale = MainWindowTexts::localeOf(languageName);
    if (installed && locale == installedLocale)
        return true;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installedLocale.clear();
    if (locale.isEmpty() || locale == QLatin1String("en"))
        return locale == QLatin1String("en");
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    installedLocale = locale;
    return true;
}

} // namespace ToolkitLanguage
