#pragma once

#include <QImage>
#include <QObject>

// The live picture: the latest frame, turned and stamped, as the user sees it. The frame pipeline
// writes it in place on the GUI thread and then announces it; the live view shows it, and the
// photo command, the recorder and the review window read it. Nobody else writes it.
class LivePicture : public QObject {
    Q_OBJECT
public:
    explicit LivePicture(QObject* parent = nullptr);

    const QImage& image() const { return image_; }
    // For the writer: the picture to change in place, followed by publish().
    QImage& image() { return image_; }
    bool isNull() const { return image_.isNull(); }

    // Announces a change made through image().
    void publish();
    // Frees the picture until the next frame (a reconnection is under way).
    void clear();

signals:
    void changed();

private:
    QImage image_;
};
