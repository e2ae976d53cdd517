#pragma once

#include "platform/devices/ImagingDevice.h"

#include <QList>

// The present imaging devices, walked the way a device-setup enumeration is walked:
//   if (!list.open()) ...not found...;
//   for (int i = 0; list.device(i, device); ++i) ...;
//   if (list.lastError() != ImagingDeviceList::NoError
//       && list.lastError() != ImagingDeviceList::NoMoreItems) ...not found...;
//   list.close();
// lastError() follows the system convention: 0 after a call that worked, 259 after asking past
// the last device, another code when the list could not be had. A property a device lacks reads
// as empty text and is not an error.
class ImagingDeviceList {
public:
    static constexpr quint32 NoError = 0;
    static constexpr quint32 NoMoreItems = 259;
    static constexpr quint32 InvalidData = 13; // the system could not give the list

    virtual ~ImagingDeviceList() = default;

    // Takes a snapshot of the present devices in the system's order; false (and lastError set)
    // when there is none to be had.
    bool open();
    // The device at index of the snapshot; false past the end (lastError 259) or when not open.
    bool device(int index, ImagingDevice& device);
    quint32 lastError() const { return lastError_; }
    // Releases the snapshot.
    void close();
    bool isOpen() const { return open_; }

    // "virtual" or "udev".
    virtual QString kind() const = 0;

protected:
    struct Snapshot {
        QList<ImagingDevice> devices;
        quint32 openError = NoError;    // non-zero: the list cannot be had
        quint32 endError = NoMoreItems; // reported past the last device
    };
    virtual Snapshot collect() = 0;

private:
    Snapshot snapshot_;
    quint32 lastError_ = NoError;
    bool open_ = false;
};
