#pragma once

#include <QByteArray>
#include <QString>

// Finds the input node of a camera's own button: an evdev node that reports KEY_CAMERA and sits,
// as udev sees it, under the same USB device as the video node. The keys are read from sysfs,
// which every user may read, so a button whose node the user may not open is found all the same.
class CameraButtonFinder {
public:
    // The /dev/input/eventN path, or "" when the device has no such button (or is not on USB).
    static QString find(const QString& videoNodePath);
    // True when the evdev node at path reports KEY_CAMERA.
    static bool hasCameraKey(const QString& eventNodePath);
    // True when key is set in a key bitmap as sysfs shows it (capabilities/key): hexadecimal
    // words of wordBits bits, the highest word first, separated by spaces.
    static bool bitmapHasKey(const QByteArray& bitmap, int key,
                             int wordBits = int(sizeof(unsigned long) * 8));
};
