#pragma once

#include "capture/LivePicture.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <memory>

// The virtual microscope streaming its test pattern into a live picture, the way the live pipeline
// does: every new frame is copied into the picture on the GUI thread.
class LiveMicroscope {
public:
    LiveMicroscope(int width, int height);
    ~LiveMicroscope();

    CaptureDevice* capture() const { return capture_.get(); }
    LivePicture& picture() { return picture_; }
    // Runs the event loop until a frame has reached the picture; false after a few seconds.
    bool waitForPicture();

private:
    std::shared_ptr<VirtualDeviceRegistry> registry_ = std::make_shared<VirtualDeviceRegistry>();
    std::unique_ptr<CaptureDevice> capture_;
    LivePicture picture_;
};

// Runs the event loop for about ms milliseconds.
void pumpEvents(int ms);
