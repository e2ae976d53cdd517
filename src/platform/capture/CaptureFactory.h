#pragma once

#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <QObject>
#include <QString>
#include <memory>

class CaptureDevice;

// Makes capture objects of one backend: "virtual" (over the registry given, or one holding the
// default microscope when none is) or "v4l2". A program keeps the factory and makes a fresh
// capture object after each device loss.
class CaptureFactory {
public:
    explicit CaptureFactory(QString backend,
                            std::shared_ptr<VirtualDeviceRegistry> registry = nullptr);

    // False for an unknown backend name.
    bool isValid() const;
    const QString& backend() const { return backend_; }
    // The registry of the virtual backend (nullptr for "v4l2").
    const std::shared_ptr<VirtualDeviceRegistry>& registry() const { return registry_; }

    // A new, unconnected capture object; nullptr for an unknown backend.
    std::unique_ptr<CaptureDevice> create(QObject* parent = nullptr) const;

private:
    QString backend_;
    std::shared_ptr<VirtualDeviceRegistry> registry_;
};
