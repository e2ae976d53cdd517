/*
 * Supplies two fixed pairs of names and hands the chosen pair to Qt's application-wide settings,
 * so apply() affects all windows, not one.
 */
#include "app/DesktopIdentity.h"

#include <QGuiApplication>

DesktopIdentity DesktopIdentity::program() {
    return {QStringLiteral("Tavorin"), QStringLiteral("org.tavorin.Tavorin")};
}

DesktopIdentity DesktopIdentity::demo() {
    return {QStringLiteral("Tavorin demo"), QStringLiteral("org.tavorin.Tavorin.Demo")};
}

void DesktopIdentity::apply() const {
    QGuiApplication::setApplicationName(windowClass);
    QGuiApplication::setDesktopFileName(desktopFileName);
}
