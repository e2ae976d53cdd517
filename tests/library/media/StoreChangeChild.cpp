// store_change_child DATA_FOLDER CHANGE: loads the two lists from their stores in DATA_FOLDER,
// makes one change to them as the program's commands do, prints "changed" and waits to be
// killed. CHANGE is photo, recording, import, delete or deleteall.
#include "library/media/MediaStores.h"
#include "platform/thumbs/ThumbnailList.h"

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray change = argv[2];
    ThumbnailList MView1, VideoList;
    MediaStores stores(folder, &MView1, &VideoList);
    stores.LoadThumbnailStores();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (change == "photo")
        MView1.appendImage(picture, folder + "new.jpg", "new");
    else if (change == "import")
        MView1.appendImage(picture, folder + "imported.png", "imported.png");
    else if (change == "recording")
        VideoList.appendImage(picture, folder + "new.avi", "new.avi");
    else if (change == "delete")
        MView1.deleteImage(0);
    else if (change == "deleteall")
        VideoList.clear();
    else
        return 3;
    std::puts("changed");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
