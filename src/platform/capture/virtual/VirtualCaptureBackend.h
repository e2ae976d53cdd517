#pragma once

#include "platform/capture/CaptureBackend.h"
#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <memory>

class VirtualCaptureSession;

// The in-process capture driver: lists the plugged devices of a VirtualDeviceRegistry and streams
// their frames from its own thread at the format's rate (see VirtualFramePainter). Unplugging a
// connected device queues CaptureSink::DeviceLost and ends its frames; its snapshot button
// queues CaptureSink::PhotoRequest (or, when the description says the button cannot be read,
// each start queues CaptureSink::ButtonUnreadable). Its controls are "Brightness" and
// "Test pattern".
class VirtualCaptureBackend : public CaptureBackend {
public:
    explicit VirtualCaptureBackend(std::shared_ptr<VirtualDeviceRegistry> registry);
    ~VirtualCaptureBackend() override;

    const std::shared_ptr<VirtualDeviceRegistry>& registry() const { return registry_; }

    QString kind() const override { return QStringLiteral("virtual"); }
    QList<Input> listInputs() override;
    bool open(const QString& id, CaptureSink* sink) override;
    void close() override;
    QList<VideoFormat> formats() const override;
    bool setFormat(int width, int height, const QString& format) override;
    bool currentFormat(int& width, int& height, QString& format) const override;
    QStringList inputSources() const override;
    bool setInputSource(int index) override;
    bool start() override;
    void stop() override;
    std::unique_ptr<CaptureControlSource> controlSource() override;

private:
    std::shared_ptr<VirtualDeviceRegistry> registry_;
    std::shared_ptr<VirtualCaptureSession> session_; // the open device, shared with its thread
};
