#include "platform/devices/ImagingDeviceList.h"

bool ImagingDeviceList::open() {
    close();
    snapshot_ = collect();
    lastError_ = snapshot_.openError;
    open_ = snapshot_.openError == NoError;
    if (!open_)
        snapshot_ = Snapshot();
    return open_;
}

bool ImagingDeviceList::device(int index, ImagingDevice& device) {
    if (!open_) {
        lastError_ = InvalidData;
        return false;
    }
    if (index < 0 || index >= snapshot_.devices.size()) {
        lastError_ = snapshot_.endError;
        return false;
    }
    device = snapshot_.devices[index];
    lastError_ = NoError;
    return true;
}

void ImagingDeviceList::close() {
    snapshot_ = Snapshot();
    open_ = false;
}
