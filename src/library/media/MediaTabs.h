#pragma once

class QTabWidget;
class QWidget;
class ThumbnailList;

// The list panel: a photo tab (tag 1) with the photo list and a video tab (tag 2) with the
// video list. Commands that work on "the shown list" ask it which one that is.
class MediaTabs {
public:
    static constexpr int PhotoTag = 1;
    static constexpr int VideoTag = 2;

    MediaTabs(QTabWidget* PageControl1, QWidget* spSkinTabSheet1, QWidget* spSkinTabSheet2,
              ThumbnailList* MView1, ThumbnailList* VideoList);

    // The tag of the active tab: 1 photos, 2 videos (0 when neither is shown).
    int activeTag() const;
    // The list of the active tab, or nullptr.
    ThumbnailList* activeList() const;

    ThumbnailList* photoList() const { return MView1_; }
    ThumbnailList* videoList() const { return VideoList_; }

private:
    QTabWidget* PageControl1_;
    QWidget* photoTab_;
    QWidget* videoTab_;
    ThumbnailList* MView1_;
    ThumbnailList* VideoList_;
};
