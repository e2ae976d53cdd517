#pragma once

#include "platform/capture/CaptureControl.h"

#include <QList>

// The settings of one open capture device, read and written live.
class CaptureControlSource {
public:
    virtual ~CaptureControlSource() = default;
    // The device's name, for the title of its settings dialog; empty when it has none.
    virtual QString deviceName() const { return {}; }
    // Every control with its current value and state, in the device's order.
    virtual QList<CaptureControl> controls() = 0;
    // Sets a control (a button's value is ignored); false when the device refuses.
    virtual bool setValue(quint32 id, qint64 value) = 0;
};
