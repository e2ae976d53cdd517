#pragma once

#include "platform/capture/virtual/VirtualDeviceDescription.h"

#include <QList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The virtual devices of the process, shared (std::shared_ptr) by the virtual capture backend and
// the virtual imaging-device list so that both see the same plugging. Devices keep the order in
// which they were added; an unplugged device is in neither list until plugged in again.
// Thread-safe; normally driven from the GUI thread (tests, the demo's control window).
class VirtualDeviceRegistry {
public:
    using DeviceId = int;

    // Called on the thread of unplug()/pressSnapshotButton(), with no registry lock held.
    struct Listener {
        std::function<void()> unplugged;
        std::function<void()> snapshotButton;
    };

    VirtualDeviceRegistry() = default;
    VirtualDeviceRegistry(const VirtualDeviceRegistry&) = delete;
    VirtualDeviceRegistry& operator=(const VirtualDeviceRegistry&) = delete;

    // A registry holding VirtualDeviceDescription::defaultMicroscope(), plugged in.
    static std::shared_ptr<VirtualDeviceRegistry> withDefaultMicroscope();

    DeviceId addDevice(const VirtualDeviceDescription& description, bool plugged = true);
    void removeDevice(DeviceId id);

    // Every device added, plugged or not, in order.
    QList<DeviceId> devices() const;
    // The plugged devices, in order.
    QList<DeviceId> pluggedDevices() const;
    std::optional<VirtualDeviceDescription> description(DeviceId id) const;
    bool isPlugged(DeviceId id) const;

    // Unplugging stops a connected device's frames and queues device loss on its capture object.
    void unplug(DeviceId id);
    void plug(DeviceId id);
    // Queues a photo request on a connected capture object of the device.
    void pressSnapshotButton(DeviceId id);
    // These two change the description; a connection made before keeps what it was given (the
    // settings dialog's "Test pattern" switches a live connection).
    void setConnectFails(DeviceId id, bool fails);
    void setDeterministic(DeviceId id, bool deterministic);

    // Errors the virtual imaging-device list reports: openError (0 = none) makes taking the list
    // fail with that code; endError is the code reported past the last device (259 normally).
    void setDeviceListErrors(quint32 openError, quint32 endError);
    quint32 deviceListOpenError() const;
    quint32 deviceListEndError() const;

    // A capture backend registers while connected to a device; the listener lives as long as the
    // returned handle is held.
    std::shared_ptr<Listener> listen(DeviceId id, Listener listener);

private:
    struct Entry {
        DeviceId id;
        VirtualDeviceDescription description;
        bool plugged;
        QList<std::weak_ptr<Listener>> listeners;
    };
    Entry* find(DeviceId id);
    const Entry* find(DeviceId id) const;
    QList<std::shared_ptr<Listener>> listenersOf(DeviceId id);

    mutable std::mutex mutex_;
    QList<Entry> entries_;
    DeviceId nextId_ = 1;
    quint32 listOpenError_ = 0;
    quint32 listEndError_ = 259;
};
