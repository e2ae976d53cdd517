#pragma once

#include "snapbutton/DeviceAccess.h"
#include "snapbutton/FakeDevice.h"

#include <string>
#include <vector>

// A device layer over lists of fake devices. It counts initialisation and the objects it has
// handed out that are still alive, and logs what the search looked at.
class FakeDeviceAccess : public snapvek::DeviceAccess {
public:
    std::vector<FakeDevice> videoInputs;
    std::vector<FakeDevice> receivers;

    int initialised = 0; // initialise calls not yet balanced
    int initialiseCalls = 0;
    int uninitialiseCalls = 0;
    int liveObjects = 0;            // enumerations, entries, filters and chip interfaces
    std::vector<std::string> log;   // "enumerate video", "name video USB 2861 Device", "bind ..."
    std::vector<std::string> bound; // names of the devices whose filter was created

    void initialise() override;
    void uninitialise() override;
    std::unique_ptr<snapvek::DeviceEnumeration>
    enumerate(snapvek::DeviceCategory category) override;

    int enumerations() const;
};
