#pragma once

#include <QObject>
#include <QRect>
#include <QStringList>
#include <functional>

class LiveFormat;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

// What the user does to the live picture: the capture size from the preview size menu, the
// rotation and full-screen display. A new size or angle is asked of the connection as a
// reconnection.
class ViewCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QMainWindow* window;
        QMenu* PreviewSize1;            // entries' tool tips hold their sizes, "1280*1024"
        QActionGroup* PreviewSizeGroup; // the radio group of those entries
    };

    // connected tells whether a capture graph exists.
    ViewCommands(Controls controls, LiveFormat& format, std::function<bool()> connected,
                 QObject* parent = nullptr);

    // Shows the profile's sizes: built-in entries whose caption matches exactly, and new
    // entries for the others. An empty list keeps the built-in entries.
    void BuildPreviewSizeMenu(const QStringList& resolutions);
    // Throws std::runtime_error "'%s' is not a valid integer value" for a malformed size.
    void OnPreviewSizeMenuClick(QAction* entry);
    void Clockwise901Click();
    void Anticlockwise901Click();

    void EnterFullScreen();
    void QuitFullScreen();
    void toggleFullScreen();
    bool fullScreen() const { return borderless_; }

signals:
    // The live picture should be rebuilt at this capture size (and the current angle).
    void reconnectRequested(int width, int height);

private:
    void connectEntry(QAction* entry);
    void rotateBy(int degrees);

    Controls controls_;
    LiveFormat& format_;
    std::function<bool()> connected_;
    bool borderless_ = false;
    QRect normalGeometry_; // where the window was before full-screen display
};
