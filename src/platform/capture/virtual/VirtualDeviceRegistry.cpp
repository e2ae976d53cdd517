/*
 * Keeps the list of simulated devices and passes unplug and button events to whoever listens to
 * them. One mutex guards the entries, and callbacks run after it is released, so a listener may
 * call back into the registry. Listeners are held weakly and drop out when their owner lets go of
 * the handle from listen(). Sessions work on a copy of the description, so later changes reach new
 * connections only.
 */
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

std::shared_ptr<VirtualDeviceRegistry> VirtualDeviceRegistry::withDefaultMicroscope() {
    auto registry = std::make_shared<VirtualDeviceRegistry>();
    registry->addDevice(VirtualDeviceDescription::defaultMicroscope());
    return registry;
}

VirtualDeviceRegistry::DeviceId
VirtualDeviceRegistry::addDevice(const VirtualDeviceDescription& description, bool plugged) {
    std::lock_guard lock(mutex_);
    // Ids are not reused after a removal, so a stale id finds nothing instead of another device.
    const DeviceId id = nextId_++;
    entries_.append(Entry{id, description, plugged, {}});
    return id;
}

void VirtualDeviceRegistry::removeDevice(DeviceId id) {
    // Listeners are stored in the entry, so they must be told before it is erased.
    unplug(id);
    std::lock_guard lock(mutex_);
    entries_.removeIf([id](const Entry& e) { return e.id == id; });
}

QList<VirtualDeviceRegistry::DeviceId> VirtualDeviceRegistry::devices() const {
    std::lock_guard lock(mutex_);
    QList<DeviceId> ids;
    for (const Entry& e : entries_)
        ids.append(e.id);
    return ids;
}

QList<VirtualDeviceRegistry::DeviceId> VirtualDeviceRegistry::pluggedDevices() const {
    std::lock_guard lock(mutex_);
    QList<DeviceId> ids;
    for (const Entry& e : entries_) {
        if (e.plugged)
            ids.append(e.id);
    }
    return ids;
}

// Returns a copy, which the caller can read without the lock.
std::optional<VirtualDeviceDescription> VirtualDeviceRegistry::description(DeviceId id) const {
    std::lock_guard lock(mutex_);
    if (const Entry* e = find(id))
        return e->description;
    return std::nullopt;
}

bool VirtualDeviceRegistry::isPlugged(DeviceId id) const {
    std::lock_guard lock(mutex_);
    const Entry* e = find(id);
    return e && e->plugged;
}

void VirtualDeviceRegistry::unplug(DeviceId id) {
    {
        std::lock_guard lock(mutex_);
        Entry* e = find(id);
        // Only the change from plugged to unplugged is announced; a repeated call stays silent.
        if (!e || !e->plugged)
            return;
        // Cleared before the listeners are gathered: one that registers too late to be gathered
        // then finds isPlugged() false, which is what VirtualCaptureBackend::open() checks after
        // listen().
        e->plugged = false;
    }
    for (const auto& listener : listenersOf(id)) {
        if (listener->unplugged)
            listener->unplugged();
    }
}

// Listeners are not told, and a session that lost the device stays lost.
void VirtualDeviceRegistry::plug(DeviceId id) {
    std::lock_guard lock(mutex_);
    if (Entry* e = find(id))
        e->plugged = true;
}

void VirtualDeviceRegistry::pressSnapshotButton(DeviceId id) {
    if (!isPlugged(id))
        return;
    for (const auto& listener : listenersOf(id)) {
        if (listener->snapshotButton)
            listener->snapshotButton();
    }
}

// Takes effect at the next open; a connected session carries on.
void VirtualDeviceRegistry::setConnectFails(DeviceId id, bool fails) {
    std::lock_guard lock(mutex_);
    if (Entry* e = find(id))
        e->description.connectFails = fails;
}

void VirtualDeviceRegistry::setDeterministic(DeviceId id, bool deterministic) {
    std::lock_guard lock(mutex_);
    if (Entry* e = find(id))
        e->description.deterministic = deterministic;
}

void VirtualDeviceRegistry::setDeviceListErrors(quint32 openError, quint32 endError) {
    std::lock_guard lock(mutex_);
    listOpenError_ = openError;
    listEndError_ = endError;
}

quint32 VirtualDeviceRegistry::deviceListOpenError() const {
    std::lock_guard lock(mutex_);
    return listOpenError_;
}

quint32 VirtualDeviceRegistry::deviceListEndError() const {
    std::lock_guard lock(mutex_);
    return listEndError_;
}

// The caller must keep the returned handle, or the listener expires at once. An unknown id also
// yields a handle, but its callbacks are never called.
std::shared_ptr<VirtualDeviceRegistry::Listener> VirtualDeviceRegistry::listen(DeviceId id,
                                                                               Listener listener) {
    auto handle = std::make_shared<Listener>(std::move(listener));
    std::lock_guard lock(mutex_);
    if (Entry* e = find(id)) {
        // Clearing out expired listeners here keeps the list from growing with each reconnect.
        e->listeners.removeIf([](const std::weak_ptr<Listener>& l) { return l.expired(); });
        e->listeners.append(handle);
    }
    return handle;
}

// Call with the mutex held, and use the pointer only while it is held, since adding or removing
// devices can move the entries.
VirtualDeviceRegistry::Entry* VirtualDeviceRegistry::find(DeviceId id) {
    for (Entry& e : entries_) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

const VirtualDeviceRegistry::Entry* VirtualDeviceRegistry::find(DeviceId id) const {
    for (const Entry& e : entries_) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

QList<std::shared_ptr<VirtualDeviceRegistry::Listener>>
VirtualDeviceRegistry::listenersOf(DeviceId id) {
    std::lock_guard lock(mutex_);
    // The strong references keep the listeners alive while they are called without the lock.
    QList<std::shared_ptr<Listener>> alive;
    if (Entry* e = find(id)) {
        for (const auto& weak : e->listeners) {
            if (auto strong = weak.lock())
                alive.append(strong);
        }
    }
    return alive;
}
