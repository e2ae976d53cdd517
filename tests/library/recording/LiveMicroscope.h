#pragma once

#include "platform/BitmapView.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <memory>

// The virtual microscope streaming its test pattern into a live view, the way the live pipeline
// does: every new frame is copied into the view's bitmap on the GUI thread.
class LiveMicroscope {
public:
    LiveMicroscope(int width, int height);
    ~LiveMicroscope();

    CaptureDevice* capture() const { return capture_.get(); }
    BitmapView& view() { return view_; }
    // Runs the event loop until a frame has reached the view; false after a few seconds.
    bool waitForPicture();

private:
    std::shared_ptr<VirtualDeviceRegistry> registry_ = std::make_shared<VirtualDeviceRegistry>();
    std::unique_ptr<CaptureDevice> capture_;
    BitmapView view_;
};

// Runs the event loop for about ms milliseconds.
void pumpEvents(int ms);
