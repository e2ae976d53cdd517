#pragma once

#include "platform/capture/CaptureControlSource.h"
#include "platform/capture/v4l2/V4l2Handle.h"

#include <memory>

// The controls of an open V4L2 node (VIDIOC_QUERY_EXT_CTRL / VIDIOC_QUERYCTRL, VIDIOC_QUERYMENU,
// VIDIOC_G_CTRL, VIDIOC_S_CTRL). Integer, boolean, menu, integer-menu, button and class controls
// are offered; disabled controls and other types are left out.
class V4l2ControlSource : public CaptureControlSource {
public:
    // name is the device's card name.
    V4l2ControlSource(std::shared_ptr<V4l2Handle> handle, QString name = {});

    QString deviceName() const override { return name_; }
    QList<CaptureControl> controls() override;
    bool setValue(quint32 id, qint64 value) override;

private:
    std::shared_ptr<V4l2Handle> handle_;
    QString name_;
};
