#include "app/DesktopIdentity.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The value of key in a desktop entry of the source tree, or "" when the entry lacks it.
QString entryValue(const QString& entry, const QString& key) {
    QFile file(qEnvironmentVariable("TAVORIN_SOURCE_DIR") + "/packaging/" + entry + ".desktop");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line("^" + QRegularExpression::escape(key) + "=(.*)$",
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

} // namespace

// Desktops put a window under the entry whose file name is the application's desktop file name
// (Wayland) or whose StartupWMClass is the window's class (X11).
TEST(DesktopIdentity, NamesTheEntriesThePackageInstalls) {
    const QString name = QGuiApplication::applicationName();
    for (const DesktopIdentity& identity : {DesktopIdentity::program(), DesktopIdentity::demo()}) {
        SCOPED_TRACE(identity.desktopFileName.toStdString());
        identity.apply();
        EXPECT_EQ(QGuiApplication::desktopFileName(), identity.desktopFileName);
        EXPECT_EQ(QGuiApplication::applicationName(), identity.windowClass);
        EXPECT_EQ(entryValue(identity.desktopFileName, "StartupWMClass"), identity.windowClass);
        EXPECT_EQ(entryValue(identity.desktopFileName, "Icon"), "org.tavorin.Tavorin");
    }
    EXPECT_EQ(DesktopIdentity::program().windowClass, "Tavorin");
    QGuiApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName({});
}
