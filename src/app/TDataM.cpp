#include "app/TDataM.h"

#include <QApplication>
#include <QFile>

TDataM* DataM = nullptr;

TDataM::TDataM(QObject* parent)
    : QObject(parent) {
    Q_INIT_RESOURCE(resources); // the skins live in a static library
    setObjectName(QStringLiteral("DataM"));
    for (int n = 1; n <= SkinCount; ++n) {
        QFile sheet(QStringLiteral(":/skins/skin%1.qss").arg(n));
        if (sheet.open(QIODevice::ReadOnly))
            skins_[n - 1] = QString::fromUtf8(sheet.readAll());
    }
    activateSkin(1);
}

QString TDataM::storedSkin(int n) const {
    return n >= 1 && n <= SkinCount ? skins_[n - 1] : QString();
}

void TDataM::activateSkin(int n) {
    if (n < 1 || n > SkinCount)
        return;
    active_ = n;
    qApp->setStyleSheet(skins_[n - 1]);
}
