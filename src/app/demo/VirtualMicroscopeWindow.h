#pragma once

#include <QWidget>
#include <memory>

class QPushButton;
class VirtualDeviceRegistry;

// The demo's control window for one virtual microscope: its snapshot button and its USB plug.
class VirtualMicroscopeWindow : public QWidget {
    Q_OBJECT
public:
    VirtualMicroscopeWindow(std::shared_ptr<VirtualDeviceRegistry> registry, int deviceId,
                            QWidget* parent = nullptr);

    QPushButton* snapshotButton = nullptr;
    QPushButton* plugButton = nullptr;

private:
    void togglePlug();
    void showPlugState();

    std::shared_ptr<VirtualDeviceRegistry> registry_;
    int deviceId_;
};
