#pragma once

#include <QString>

// Hardware identities in the device-setup form, upper-case hexadecimal, from the attribute texts
// sysfs gives (hexadecimal, with or without "0x"). A text that is not hexadecimal reads as 0.
namespace HardwareIdentity {

// "USB\VID_vvvv&PID_pppp&REV_rrrr" from idVendor, idProduct, bcdDevice.
QString usb(const QString& idVendor, const QString& idProduct, const QString& bcdDevice);

// "PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssSSSS&REV_rr" (subsystem device, then subsystem vendor).
QString pci(const QString& vendor, const QString& device, const QString& subsystemVendor,
            const QString& subsystemDevice, const QString& revision);

// "ROOT\DRIVER" for a device on no bus of its own; "ROOT\UNKNOWN" without a driver name.
QString root(const QString& driver);

} // namespace HardwareIdentity
