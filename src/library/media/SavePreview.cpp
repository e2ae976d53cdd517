#include "library/media/SavePreview.h"

SavePreview SavePreview::of(const QImage& picture) {
    return {picture.size(), [picture](QSize box) {
                return picture.isNull() ? QImage()
                                        : picture.scaled(box, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation);
            }};
}
