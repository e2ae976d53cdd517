#include "player/PictureFit.h"

namespace PictureFit {

QRect into(QSize picture, QSize area) {
    const int cW = area.width();
    const int cH = area.height();
    if (picture.isEmpty() || area.isEmpty())
        return QRect(0, 0, cW, cH);
    const double rv = double(picture.height()) / picture.width();
    const double rc = double(cH) / cW;
    if (rv > rc) {
        const int w = int(cH / rv);
        return QRect((cW - w) / 2, 0, w, cH);
    }
    if (rv < rc) {
        const int h = int(cW * rv);
        return QRect(0, (cH - h) / 2, cW, h);
    }
    return QRect(0, 0, cW, cH);
}

} // namespace PictureFit
