/*
 * Holds the size and angle of the live picture and signals a value only when it differs from the
 * stored one, so setting it again causes no further work.
 */
#include "capture/LiveFormat.h"

namespace {
// Stores value in slot; false when it was there already.
bool replace(QSize& slot, QSize value) {
    if (slot == value)
        return false;
    slot = value;
    return true;
}
} // namespace

LiveFormat::LiveFormat(QObject* parent)
    : QObject(parent) {}

void LiveFormat::setCaptureSize(std::int32_t width, std::int32_t height) {
    if (replace(capture_, QSize(width, height)))
        emit captureSizeChanged(width, height);
}

void LiveFormat::setMaxFormatSize(std::int32_t width, std::int32_t height) {
    if (replace(maxFormat_, QSize(width, height)))
        emit maxFormatSizeChanged(width, height);
}

// The angle is compared as given, not reduced: going from 0 to 360 counts as a change.
void LiveFormat::setRotationAngle(std::int32_t angle) {
    if (angle == rotationAngle_)
        return;
    rotationAngle_ = angle;
    emit rotationAngleChanged(angle);
}
