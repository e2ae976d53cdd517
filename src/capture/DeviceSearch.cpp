#include "capture/DeviceSearch.h"

#include "platform/capture/VideoInputList.h"
#include "platform/devices/ImagingDeviceList.h"

namespace DeviceSearch {

namespace {

const QString WantedFriendlyName = QStringLiteral("USB PC Camera123");
const char* const HardwareIds[] = {"VID_0AC8&PID_C453", "VID_0AC8&PID_3420", "VID_0C45&PID_0200",
                                   "VID_0603&PID_8612", "VID_0C45&PID_6353"};

bool matches(const ImagingDevice& device) {
    if (!device.friendlyName.isEmpty() &&
        WantedFriendlyName.contains(device.friendlyName, Qt::CaseSensitive))
        return true;
    const QString id = device.hardwareId.toUpper();
    for (const char* wanted : HardwareIds)
        if (id.contains(QLatin1String(wanted)))
            return true;
    return false;
}

} // namespace

bool ScanImagingDevices(ImagingDeviceList& list, QString& description, QString& friendlyName) {
    if (!list.open())
        return false;
    bool found = false;
    ImagingDevice device;
    for (int i = 0; list.device(i, device); ++i) {
        if (matches(device)) {
            description = device.description;
            friendlyName = device.friendlyName;
            found = true;
            break;
        }
    }
    const quint32 error = list.lastError();
    list.close();
    if (error != ImagingDeviceList::NoError && error != ImagingDeviceList::NoMoreItems)
        return false;
    return found;
}

int FindDeviceByHardware(ImagingDeviceList& list, const VideoInputList& inputs) {
    QString description;
    QString friendlyName;
    if (!ScanImagingDevices(list, description, friendlyName))
        return -1;
    const int index = inputs.IndexOf(description);
    return index != -1 ? index : inputs.IndexOf(friendlyName);
}

int FindDeviceByName(const VideoInputList& inputs) {
    const int index = inputs.IndexOf(QStringLiteral("WDM 2861 Capture"));
    return index != -1 ? index : inputs.IndexOf(QStringLiteral("USB 2860 Device"));
}

int FindDevice(std::int32_t deviceSelection, ImagingDeviceList& list,
               const VideoInputList& inputs) {
    switch (deviceSelection) {
    case 0:
        return FindDeviceByHardware(list, inputs);
    case 1: {
        const int byName = FindDeviceByName(inputs);
        const int byHardware = FindDeviceByHardware(list, inputs);
        return byHardware != -1 ? byHardware : byName;
    }
    case 2:
        return FindDeviceByName(inputs);
    default:
        return -1;
    }
}

} // namespace DeviceSearch
