#include "platform/thumbs/ThumbnailList.h"

#include "platform/thumbs/ThumbnailCodec.h"
#include "platform/thumbs/ThumbnailDelegate.h"
#include "platform/thumbs/ThumbnailListModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage solid(QColor colour, QSize size = QSize(640, 480)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A colour per position, far enough apart to survive JPEG.
QColor colourFor(int i) {
    return QColor::fromHsv((i * 37) % 360, 255, 255);
}

bool near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor centreOf(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QStringList fileNames(const ThumbnailList& list) {
    QStringList names;
    for (int i = 0; i < list.imageCount(); ++i)
        names << list.imageFileName(i);
    return names;
}

void fill(ThumbnailList& list, int count) {
    for (int i = 0; i < count; ++i)
        list.appendImage(solid(colourFor(i), QSize(64, 48)), QStringLiteral("/p/%1.jpg").arg(i),
                         QString::number(i));
}

QStringList namesExcept(int count, const QList<int>& removed) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        if (!removed.contains(i))
            names << QStringLiteral("/p/%1.jpg").arg(i);
    return names;
}

void sendMouse(ThumbnailList& list, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, list.viewport()->mapToGlobal(pos), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}

struct ShownList {
    ThumbnailList list;
    ShownList() {
        list.resize(420, 600);
        list.show();
        QApplication::processEvents();
    }
    QPoint centreOfEntry(int i) {
        return list.visualRect(list.thumbnailModel()->index(i)).center();
    }
};

} // namespace

TEST(ThumbnailList, AppendKeepsThumbnailsOnlyAndOrder) {
    ThumbnailList list;
    EXPECT_EQ(list.appendImage(solid(Qt::red, QSize(2592, 1944)), "/p/a.jpg", "a"), 0);
    EXPECT_EQ(list.appendImage(QImage(), "/p/b.png", "b.png"), 1);
    EXPECT_EQ(list.appendImage(solid(Qt::blue, QSize(40, 30)), "/p/c.jpg", "c"), 2);

    ASSERT_EQ(list.imageCount(), 3);
    EXPECT_EQ(fileNames(list), QStringList({"/p/a.jpg", "/p/b.png", "/p/c.jpg"}));
    EXPECT_EQ(list.imageInfoText(1), "b.png");

    const QList<ThumbnailEntry> entries = list.entries();
    // A camera frame becomes a small JPEG; an unreadable picture an empty thumbnail.
    EXPECT_TRUE(entries[0].thumbnail.startsWith("\xff\xd8\xff"));
    const QImage big = ThumbnailCodec::decode(entries[0].thumbnail);
    EXPECT_EQ(big.size(), QSize(120, 90));
    EXPECT_TRUE(near(centreOf(big), Qt::red));
    EXPECT_TRUE(entries[1].thumbnail.isEmpty());
    EXPECT_TRUE(list.thumbnail(1).isNull());
    EXPECT_EQ(list.thumbnail(2).size(), QSize(40, 30));

    list.setImageFileName(2, "/q/c.jpg");
    list.setImageInfoText(2, "renamed");
    EXPECT_EQ(list.imageFileName(2), "/q/c.jpg");
    EXPECT_EQ(list.imageInfoText(2), "renamed");
    EXPECT_EQ(list.imageFileName(7), QString());
}

TEST(ThumbnailList, OneSelectedEntryOrNone) {
    ThumbnailList list;
    fill(list, 4);
    QSignalSpy changed(&list, &ThumbnailList::selectedItemChanged);
    EXPECT_EQ(list.selectedItem(), -1);

    list.setSelectedItem(1);
    list.setSelectedItem(3);
    EXPECT_EQ(list.selectedItem(), 3);
    EXPECT_EQ(list.selectedImages(), QList<int>({3}));
    // Selecting in single mode replaces, it does not add.
    list.selectImage(0);
    EXPECT_EQ(list.selectedImages(), QList<int>({0}));

    list.setSelectedItem(99);
    EXPECT_EQ(list.selectedItem(), -1);
    list.setSelectedItem(2);
    list.setSelectedItem(-1);
    EXPECT_EQ(list.selectedItem(), -1);

    QList<int> reported;
    for (const auto& args : changed)
        reported << args.at(0).toInt();
    EXPECT_EQ(reported, QList<int>({1, 3, 0, -1, 2, -1}));
}

TEST(ThumbnailList, DeleteAndClear) {
    ThumbnailList list;
    fill(list, 4);
    for (int i = 0; i < 4; ++i)
        (void)list.thumbnail(i); // decoded and cached under each entry

    list.setSelectedItem(1);
    list.deleteImage(1);
    EXPECT_EQ(fileNames(list), namesExcept(4, {1}));
    EXPECT_EQ(list.selectedItem(), -1);
    // Every remaining entry still shows its own picture, not a neighbour's cached one.
    const QList<int> left{0, 2, 3};
    for (int i = 0; i < left.size(); ++i)
        EXPECT_TRUE(near(centreOf(list.thumbnail(i)), colourFor(left[i]))) << i;

    list.deleteImage(-1);
    list.deleteImage(3);
    EXPECT_EQ(list.imageCount(), 3);

    list.setSelectedItem(0);
    list.clear();
    EXPECT_EQ(list.imageCount(), 0);
    EXPECT_EQ(list.selectedItem(), -1);
    EXPECT_TRUE(list.entries().isEmpty());
}

TEST(ThumbnailList, MultiSelectionDeletesTheSelectedInOneStep) {
    struct Case {
        const char* name;
        int count;
        QList<int> selected;
    };
    QList<int> everyOther;
    for (int i = 1; i < 300; i += 2)
        everyOther << i;
    const Case cases[] = {
        {"none", 5, {}},
        {"middle", 5, {2}},
        {"scattered", 10, {0, 3, 4, 9}},
        {"all", 6, {0, 1, 2, 3, 4, 5}},
        {"many runs", 300, everyOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThumbnailList list;
        fill(list, c.count);
        list.setSelectedItem(0);

        list.deselectAll();
        list.setEnableMultiSelect(true);
        list.beginSelectImages();
        for (int i : c.selected)
            list.selectImage(i);
        list.endSelectImages();
        EXPECT_EQ(list.selectedImages(), c.selected);
        list.deleteSelectedImages();
        list.setEnableMultiSelect(false);
        list.deselectAll();

        EXPECT_EQ(fileNames(list), namesExcept(c.count, c.selected));
        EXPECT_EQ(list.selectedItem(), -1);
        EXPECT_FALSE(list.multiSelectEnabled());
    }
}

TEST(ThumbnailList, ABatchOfSelectionsInAnyOrderSelectsEachRowOnce) {
    ThumbnailList list;
    fill(list, 12);
    list.setEnableMultiSelect(true);
    list.beginSelectImages();
    for (int i : {9, 2, 3, 2, 11, 4, 0, 99, -1})
        list.selectImage(i);
    EXPECT_TRUE(list.selectedImages().isEmpty()) << "nothing is applied before the batch ends";
    list.endSelectImages();
    EXPECT_EQ(list.selectedImages(), QList<int>({0, 2, 3, 4, 9, 11}));
}

TEST(ThumbnailList, LeavingMultiSelectionKeepsOneEntry) {
    ThumbnailList list;
    fill(list, 5);
    list.setEnableMultiSelect(true);
    list.selectImage(3);
    list.selectImage(1);
    EXPECT_EQ(list.selectedImages(), QList<int>({1, 3}));
    list.setEnableMultiSelect(false);
    EXPECT_EQ(list.selectedImages(), QList<int>({1}));
}

TEST(ThumbnailList, EntryAtPositionAndMouseSignals) {
    ShownList shown;
    ThumbnailList& list = shown.list;
    fill(list, 5);
    QApplication::processEvents();

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.imageAtPos(shown.centreOfEntry(i)), i);
    const QPoint empty(list.viewport()->width() / 2, list.viewport()->height() - 5);
    EXPECT_EQ(list.imageAtPos(empty), -1);

    QSignalSpy hovered(&list, &ThumbnailList::hovered);
    QSignalSpy hoverChanged(&list, &ThumbnailList::hoveredEntryChanged);
    sendMouse(list, QEvent::MouseMove, shown.centreOfEntry(2), Qt::NoButton, Qt::NoButton);
    sendMouse(list, QEvent::MouseMove, shown.centreOfEntry(2) + QPoint(1, 1), Qt::NoButton,
              Qt::NoButton);
    sendMouse(list, QEvent::MouseMove, empty, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(hovered.size(), 3);
    EXPECT_EQ(hovered[1].at(0).toInt(), 2);
    EXPECT_EQ(hovered[2].at(0).toInt(), -1);
    ASSERT_EQ(hoverChanged.size(), 2);
    EXPECT_EQ(hoverChanged[0].at(0).toInt(), 2);
    EXPECT_EQ(hoverChanged[1].at(0).toInt(), -1);
    QSignalSpy left(&list, &ThumbnailList::mouseLeft);
    sendMouse(list, QEvent::MouseMove, shown.centreOfEntry(1), Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    EXPECT_EQ(left.size(), 1);
    EXPECT_EQ(hoverChanged.last().at(0).toInt(), -1);

    QSignalSpy down(&list, &ThumbnailList::mouseDown);
    sendMouse(list, QEvent::MouseButtonPress, shown.centreOfEntry(4), Qt::RightButton,
              Qt::RightButton | Qt::LeftButton);
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down[0].at(0).toInt(), 4);
    EXPECT_TRUE(down[0].at(1).value<Qt::MouseButtons>() & Qt::RightButton);
    sendMouse(list, QEvent::MouseButtonRelease, shown.centreOfEntry(4), Qt::RightButton,
              Qt::NoButton);

    QSignalSpy doubled(&list, &ThumbnailList::doubleClickedAt);
    sendMouse(list, QEvent::MouseButtonDblClick, empty, Qt::LeftButton, Qt::LeftButton);
    sendMouse(list, QEvent::MouseButtonDblClick, shown.centreOfEntry(1), Qt::LeftButton,
              Qt::LeftButton);
    ASSERT_EQ(doubled.size(), 2);
    EXPECT_EQ(doubled[0].at(0).toInt(), -1);
    EXPECT_EQ(doubled[1].at(0).toInt(), 1);

    QSignalSpy menu(&list, &ThumbnailList::contextMenuRequestedAt);
    const QPoint at = shown.centreOfEntry(3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &event);
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0].at(0).toInt(), 3);
    EXPECT_EQ(menu[0].at(1).toPoint(), list.viewport()->mapToGlobal(at));
}

TEST(ThumbnailList, PaintsRedSelectionFrameOnItsBackground) {
    ShownList shown;
    ThumbnailList& list = shown.list;
    const QColor silver(192, 192, 192);
    list.setBackground(silver);
    list.setStyleSheet("QListView { background: green; }"); // a skin cannot recolour it
    fill(list, 3);
    list.setSelectedItem(1);
    QApplication::processEvents();

    const QImage shot = list.viewport()->grab().toImage();
    const QRect selected = list.visualRect(list.thumbnailModel()->index(1));
    const QRect other = list.visualRect(list.thumbnailModel()->index(0));
    const QColor red(255, 0, 0);
    const int x = selected.center().x();
    for (int d = 0; d < ThumbnailDelegate::selectionFrameWidth; ++d) {
        EXPECT_EQ(shot.pixelColor(x, selected.top() + d), red) << d;
        EXPECT_EQ(shot.pixelColor(selected.left() + d, selected.center().y()), red) << d;
        EXPECT_EQ(shot.pixelColor(selected.right() - d, selected.center().y()), red) << d;
        EXPECT_EQ(shot.pixelColor(x, selected.bottom() - d), red) << d;
    }
    EXPECT_NE(shot.pixelColor(x, selected.top() + 3), red);
    EXPECT_NE(shot.pixelColor(other.center().x(), other.top()), red);
    // The thumbnail itself and the empty area below the entries.
    EXPECT_TRUE(near(
        shot.pixelColor(list.visualRect(list.thumbnailModel()->index(2)).center() - QPoint(0, 6)),
        colourFor(2)));
    EXPECT_EQ(shot.pixelColor(5, shot.height() - 5), silver);
    EXPECT_TRUE(list.verticalScrollBar()->isVisible());
}

TEST(ThumbnailList, DecodesOnlyWhatIsShownWithinItsCache) {
    const QByteArray jpeg = ThumbnailCodec::encode(solid(Qt::darkCyan, QSize(120, 90)));
    QList<ThumbnailEntry> entries;
    for (int i = 0; i < 10000; ++i)
        entries.append({jpeg, QStringLiteral("/p/%1.jpg").arg(i), QString::number(i)});

    ShownList shown;
    ThumbnailList& list = shown.list;
    list.setEntries(entries);
    ASSERT_EQ(list.imageCount(), 10000);
    QApplication::processEvents(); // the layout runs
    EXPECT_EQ(list.thumbnailModel()->cachedThumbnailCount(), 0);
    (void)list.viewport()->grab();
    const int onScreen = list.thumbnailModel()->cachedThumbnailCount();
    EXPECT_GT(onScreen, 0);
    EXPECT_LT(onScreen, 100);

    // Scrolling through everything keeps no more than the cache allows.
    const qsizetype oneThumbnail = ThumbnailCodec::decode(jpeg).sizeInBytes();
    list.setThumbnailCacheLimit(oneThumbnail * 20);
    for (int row = 0; row < 10000; row += 500) {
        list.scrollTo(list.thumbnailModel()->index(row));
        (void)list.viewport()->grab();
    }
    EXPECT_LE(list.thumbnailModel()->cachedThumbnailCount(), 20);

    // What assistive tools read.
    const QModelIndex i = list.thumbnailModel()->index(42);
    EXPECT_EQ(i.data(Qt::DisplayRole).toString(), "42");
    EXPECT_EQ(i.data(Qt::AccessibleDescriptionRole).toString(), "/p/42.jpg");
    EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), "42.jpg\n/p"); // a file that is not there
}

TEST(ThumbnailList, CaptionsKeepTheirDateAndTimeAndTheToolTipTellsTheRest) {
    QTemporaryDir dir;
    const QString photo = dir.path() + "/2612151233294815162342.jpg";
    const QString video = dir.path() + "/20261215123329.avi";
    const QString imported = dir.path() + "/a picture with a long name of its own.png";
    const QDateTime when(QDate(2026, 12, 15), QTime(12, 33, 29));
    for (const QString& path : {photo, video, imported}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    ShownList shown;
    ThumbnailList& list = shown.list;
    list.setThumbnailSize(QSize(96, 72)); // as the main window's panel has them
    QFont font = list.font();             // as the main window sets it
    font.setFamily("Verdana");
    list.setFont(font);
    list.appendImage(QImage(), photo, "2612151233294815162342");
    list.appendImage(QImage(), video, "20261215123329.avi");
    list.appendImage(QImage(), imported, QFileInfo(imported).fileName());

    const auto* delegate = qobject_cast<ThumbnailDelegate*>(list.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const struct {
        int row;
        const char* stays;
    } cases[] = {{0, "261215123329"}, {1, "20261215123329"}, {2, "a picture"}};
    for (const auto& c : cases) {
        const QString caption = delegate->caption(list.imageInfoText(c.row), list.font());
        EXPECT_TRUE(caption.startsWith(c.stays)) << qPrintable(caption);
        const QString tip = list.thumbnailModel()->index(c.row).data(Qt::ToolTipRole).toString();
        const QFileInfo file(list.imageFileName(c.row));
        EXPECT_EQ(tip, file.fileName() + "\n2026-12-15 12:33:29\n" + file.path())
            << qPrintable(tip);
    }
}
