#include "library/media/MediaTabs.h"

#include <QTabWidget>

MediaTabs::MediaTabs(QTabWidget* PageControl1, QWidget* spSkinTabSheet1, QWidget* spSkinTabSheet2,
                     ThumbnailList* MView1, ThumbnailList* VideoList)
    : PageControl1_(PageControl1)
    , photoTab_(spSkinTabSheet1)
    , videoTab_(spSkinTabSheet2)
    , MView1_(MView1)
    , VideoList_(VideoList) {}

int MediaTabs::activeTag() const {
    const QWidget* shown = PageControl1_->currentWidget();
    if (shown == photoTab_)
        return PhotoTag;
    if (shown == videoTab_)
        return VideoTag;
    return 0;
}

ThumbnailList* MediaTabs::activeList() const {
    switch (activeTag()) {
    case PhotoTag:
        return MView1_;
    case VideoTag:
        return VideoList_;
    default:
        return nullptr;
    }
}
