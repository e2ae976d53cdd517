#pragma once

#include "platform/SharedLibrary.h"

#include <QByteArray>

// The button library bound at run time by its file name, and its three exports. An export that
// is missing stays empty, and so do all three while the library is not bound.
class ButtonLibrary {
public:
    using OpenFunction = int (*)(const char* deviceName);
    using PollFunction = int (*)();
    using CloseFunction = int (*)();

    ButtonLibrary() = default;
    ButtonLibrary(const ButtonLibrary&) = delete;
    ButtonLibrary& operator=(const ButtonLibrary&) = delete;

    void bind(const QByteArray& fileName);
    // Closes the button first when the library offers it.
    void unbind();

    OpenFunction ButtonOpen() const { return open_; }
    PollFunction ButtonPoll() const { return poll_; }
    CloseFunction ButtonClose() const { return close_; }

private:
    SharedLibrary library_;
    OpenFunction open_ = nullptr;
    PollFunction poll_ = nullptr;
    CloseFunction close_ = nullptr;
};
