#pragma once

#include <QString>

// A button device made through /dev/uinput, standing in for a camera's own snapshot button: it
// reports KEY_CAMERA and one ordinary key (KEY_A), and its evdev node is what the backend is told
// to watch. It goes away with the object, as a camera's button goes when the camera is unplugged.
class UinputButton {
public:
    UinputButton();
    ~UinputButton();
    UinputButton(const UinputButton&) = delete;
    UinputButton& operator=(const UinputButton&) = delete;

    // False when /dev/uinput refused the device; error() tells why.
    bool isCreated() const { return fd_ >= 0; }
    const QString& error() const { return error_; }

    // The device's /dev/input/eventN; "" when it has none (or devtmpfs never shows it).
    QString eventNode() const;

    // One key report: code pressed (value 1), repeated while held (2) or released (0), then
    // SYN_REPORT. False when the device is gone or refuses the write.
    bool send(int code, int value);

    // Removes the device now; its event node goes away.
    void destroy();

private:
    int fd_ = -1;
    QString error_;
};
