#pragma once

#include <QObject>
#include <QString>

class MediaTabs;

// Opening a video of the video list: the library asks for the player, and the shell, which
// owns the windows, opens it.
class VideoOpen : public QObject {
    Q_OBJECT
public:
    explicit VideoOpen(const MediaTabs& tabs);

    // Asks to play the selected entry of the video list; nothing without one.
    void VideoListDblClick();

signals:
    void playRequested(const QString& path);

private:
    const MediaTabs& tabs_;
};
