#pragma once

#include "platform/devices/ImagingDeviceList.h"
#include "platform/devices/VideoNodeRecord.h"

// The imaging devices of this machine: its video4linux capture nodes as udev sees them, in node
// order, one device per USB (or PCI) device. See imagingDeviceOf() for the texts.
class UdevImagingDeviceList : public ImagingDeviceList {
public:
    QString kind() const override { return QStringLiteral("udev"); }

    // The records of every video4linux node, in node number order; empty when udev is unusable.
    static QList<VideoNodeRecord> scanNodes(bool* ok = nullptr);

protected:
    Snapshot collect() override;
};
