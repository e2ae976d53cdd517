#include "app/demo/VirtualMicroscopeWindow.h"

#include "platform/capture/virtual/VirtualDeviceRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VirtualMicroscopeWindow::VirtualMicroscopeWindow(std::shared_ptr<VirtualDeviceRegistry> registry,
                                                 int deviceId, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , registry_(std::move(registry))
    , deviceId_(deviceId) {
    setObjectName(QStringLiteral("VirtualMicroscope"));
    setWindowTitle(QStringLiteral("Virtual microscope"));

    auto* name = new QLabel(registry_->description(deviceId_)->name, this);
    name->setObjectName(QStringLiteral("deviceName"));

    snapshotButton = new QPushButton(QStringLiteral("&Snapshot button  (Ctrl+B)"), this);
    snapshotButton->setObjectName(QStringLiteral("snapshotButton"));
    snapshotButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    connect(snapshotButton, &QPushButton::clicked, this,
            [this] { registry_->pressSnapshotButton(deviceId_); });

    plugButton = new QPushButton(this);
    plugButton->setObjectName(QStringLiteral("plugButton"));
    connect(plugButton, &QPushButton::clicked, this, &VirtualMicroscopeWindow::togglePlug);
    showPlugState();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(snapshotButton);
    layout->addWidget(plugButton);
}

void VirtualMicroscopeWindow::togglePlug() {
    if (registry_->isPlugged(deviceId_))
        registry_->unplug(deviceId_);
    else
        registry_->plug(deviceId_);
    showPlugState();
}

void VirtualMicroscopeWindow::showPlugState() {
    // setText resets the shortcut that an access key would give, so set it after the text.
    plugButton->setText(registry_->isPlugged(deviceId_) ? QStringLiteral("&Unplug  (Ctrl+U)")
                                                        : QStringLiteral("&Plug in  (Ctrl+U)"));
    plugButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
}
