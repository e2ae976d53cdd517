#include "LiveMicroscope.h"

#include "platform/capture/CaptureFactory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

LiveMicroscope::LiveMicroscope(int width, int height) {
    VirtualDeviceDescription d = VirtualDeviceDescription::defaultMicroscope();
    d.deterministic = true;
    registry_->addDevice(d);
    capture_ = CaptureFactory(QStringLiteral("virtual"), registry_).create();
    capture_->SetVideoInput(0);
    capture_->EnableSampleGrabber(true);
    capture_->ExConnect(width, height, QString());
    QObject::connect(capture_.get(), &CaptureDevice::newFrame, &picture_,
                     [this] { capture_->GetSample(picture_.image()); });
    capture_->Run();
}

LiveMicroscope::~LiveMicroscope() {
    capture_.reset();
}

bool LiveMicroscope::waitForPicture() {
    QDeadlineTimer deadline(10000);
    while (picture_.isNull() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return !picture_.isNull();
}

void pumpEvents(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}
