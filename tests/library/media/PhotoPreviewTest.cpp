#include "MediaRig.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(PhotoPreview, HoverSelectsAndShowsThePhotoWithItsSize) {
    MediaRig rig;
    rig.addPhoto("a", QSize(64, 48), Qt::red);
    const QString gone = rig.addPhoto("b", QSize(32, 32));
    rig.addPhoto("c", QSize(100, 75), Qt::blue);
    QFile::remove(gone);

    rig.library->preview().MView1MouseMove(0);
    EXPECT_EQ(rig.MView1->selectedItem(), 0);
    EXPECT_FALSE(rig.ImagePanel->isHidden());
    EXPECT_EQ(rig.ImageStatus->text(), " Image : 64*48 ");
    EXPECT_EQ(rig.ImageView->bitmap().size(), QSize(64, 48));

    // A missing file selects its entry and shows nothing: not the photo of the entry before.
    rig.library->preview().MView1MouseMove(1);
    EXPECT_EQ(rig.MView1->selectedItem(), 1);
    EXPECT_FALSE(rig.ImagePanel->isHidden());
    EXPECT_EQ(rig.ImageStatus->text(), "");
    EXPECT_TRUE(rig.ImageView->bitmap().isNull());

    rig.library->preview().MView1MouseMove(2);
    EXPECT_EQ(rig.ImageStatus->text(), " Image : 100*75 ");
    EXPECT_GT(qBlue(rig.ImageView->bitmap().pixel(50, 37)), 240);

    // Off the entries: hidden and empty.
    rig.library->preview().MView1MouseMove(-1);
    EXPECT_TRUE(rig.ImagePanel->isHidden());
    EXPECT_EQ(rig.ImageStatus->text(), "");
    EXPECT_EQ(rig.MView1->selectedItem(), 2);

    // Onto the preview: hidden, and the photo stays in the view for the review window.
    rig.library->preview().MView1MouseMove(0);
    rig.library->preview().ImageViewMouseMove();
    EXPECT_TRUE(rig.ImagePanel->isHidden());
    EXPECT_EQ(rig.ImageStatus->text(), "");
    EXPECT_EQ(rig.ImageView->bitmap().size(), QSize(64, 48));
}

TEST(PhotoPreview, AFileReplacedUnderTheSameNameIsReadAgain) {
    MediaRig rig;
    const QString path = rig.addPhoto("a", QSize(64, 48));
    rig.library->preview().MView1MouseMove(0);
    QImage bigger(120, 90, QImage::Format_RGB32);
    bigger.fill(Qt::white);
    ASSERT_TRUE(bigger.save(path, "JPEG"));
    rig.library->preview().MView1MouseMove(0);
    EXPECT_EQ(rig.ImageStatus->text(), " Image : 120*90 ");
}

TEST(PhotoPreview, AnUnreadableFileShowsAnEmptyPreview) {
    MediaRig rig;
    rig.addPhoto("a", QSize(64, 48));
    const QString broken = rig.addPhoto("b");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\xff\xd8 not a picture after all");
    }
    rig.library->preview().MView1MouseMove(0);
    ASSERT_EQ(rig.ImageStatus->text(), " Image : 64*48 ");
    for (int again = 0; again < 2; ++again) { // the second time from what it noted
        rig.library->preview().MView1MouseMove(1);
        EXPECT_EQ(rig.MView1->selectedItem(), 1);
        EXPECT_FALSE(rig.ImagePanel->isHidden());
        EXPECT_TRUE(rig.ImageView->bitmap().isNull());
        EXPECT_EQ(rig.ImageStatus->text(), "");
    }
    rig.library->preview().MView1MouseMove(0);
    EXPECT_EQ(rig.ImageView->bitmap().size(), QSize(64, 48));
    EXPECT_EQ(rig.ImageStatus->text(), " Image : 64*48 ");
}

TEST(PhotoPreview, LeavingTheListHidesThePreviewAndKeepsThePhoto) {
    MediaRig rig;
    rig.addPhoto("a", QSize(64, 48));
    rig.library->preview().MView1MouseMove(0);
    ASSERT_FALSE(rig.ImagePanel->isHidden());
    rig.library->preview().MView1MouseLeave();
    EXPECT_TRUE(rig.ImagePanel->isHidden());
    EXPECT_EQ(rig.ImageStatus->text(), "");
    EXPECT_EQ(rig.ImageView->bitmap().size(), QSize(64, 48));
}
