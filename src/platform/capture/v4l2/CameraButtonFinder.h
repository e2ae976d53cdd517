#pragma once

#include <QString>

// Finds the input node of a camera's own button: an evdev node that reports KEY_CAMERA and sits,
// as udev sees it, under the same USB device as the video node.
class CameraButtonFinder {
public:
    // The /dev/input/eventN path, or "" when the device has no such button (or is not on USB).
    static QString find(const QString& videoNodePath);
    // True when the evdev node at path reports KEY_CAMERA.
    static bool hasCameraKey(const QString& eventNodePath);
};
