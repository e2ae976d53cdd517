#pragma once

#include <QString>
#include <cstdint>

class ImagingDeviceList;
class VideoInputList;

// Finding the microscope among the capture devices: by its USB identity in the imaging-device
// list, or by the name of its capture driver in the video input list.
namespace DeviceSearch {

// The first imaging device whose friendly name is a piece of "USB PC Camera123" (letter case
// kept), or whose hardware identity, in capitals, holds one of the microscopes' identities.
bool ScanImagingDevices(ImagingDeviceList& list, QString& description, QString& friendlyName);

// The video input of the device the scan finds (by its description, else its friendly name),
// or -1.
int FindDeviceByHardware(ImagingDeviceList& list, const VideoInputList& inputs);

// The video input named "WDM 2861 Capture", else "USB 2860 Device", or -1.
int FindDeviceByName(const VideoInputList& inputs);

// The video input the edition's rule picks: 0 by identity, 1 by identity before name (both
// searches run), 2 by name, anything else none.
int FindDevice(std::int32_t deviceSelection, ImagingDeviceList& list, const VideoInputList& inputs);

} // namespace DeviceSearch
