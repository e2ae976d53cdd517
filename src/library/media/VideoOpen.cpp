#include "library/media/VideoOpen.h"

#include "library/media/MediaTabs.h"
#include "platform/thumbs/ThumbnailList.h"

VideoOpen::VideoOpen(const MediaTabs& tabs)
    : tabs_(tabs) {}

void VideoOpen::VideoListDblClick() {
    const ThumbnailList* list = tabs_.videoList();
    if (const int index = list->selectedItem(); index >= 0)
        emit playRequested(list->imageFileName(index));
}
