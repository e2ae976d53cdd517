#include "platform/devices/HardwareIdentity.h"

namespace {

QString hex(const QString& text, int digits) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    bool ok = false;
    const quint64 value = t.toULongLong(&ok, 16);
    return QString::number(ok ? value : 0, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

namespace HardwareIdentity {

QString usb(const QString& idVendor, const QString& idProduct, const QString& bcdDevice) {
    return QStringLiteral("USB\\VID_%1&PID_%2&REV_%3")
        .arg(hex(idVendor, 4), hex(idProduct, 4), hex(bcdDevice, 4));
}

QString pci(const QString& vendor, const QString& device, const QString& subsystemVendor,
            const QString& subsystemDevice, const QString& revision) {
    return QStringLiteral("PCI\\VEN_%1&DEV_%2&SUBSYS_%3%4&REV_%5")
        .arg(hex(vendor, 4), hex(device, 4), hex(subsystemDevice, 4), hex(subsystemVendor, 4),
             hex(revision, 2));
}

QString root(const QString& driver) {
    const QString name = driver.trimmed().toUpper();
    return QStringLiteral("ROOT\\") + (name.isEmpty() ? QStringLiteral("UNKNOWN") : name);
}

} // namespace HardwareIdentity
