/*
 * Announces the picture after a change in place or a clearing.
 */
#include "capture/LivePicture.h"

LivePicture::LivePicture(QObject* parent)
    : QObject(parent) {}

void LivePicture::publish() {
    emit changed();
}

void LivePicture::clear() {
    image_ = QImage();
    emit changed();
}
